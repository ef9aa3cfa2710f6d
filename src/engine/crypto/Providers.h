#pragma once

namespace engine {

// OpenSSL 3 loads its default provider by itself only until a provider is loaded explicitly.
// DES lives in the legacy provider, so both are loaded, once, the default one first: a digest
// or cipher fetched on another thread at that moment then never finds the library without its
// default algorithms (an MD5 came back as zeros when legacy went first). Whoever needs the
// legacy provider calls this; the rest keep OpenSSL's implicit default.
void EnsureOpenSslProviders();

}  // namespace engine
