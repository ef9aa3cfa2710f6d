/*
 * Loads two OpenSSL providers on the first call; callers on other threads wait until both attempts
 * are over, and a failure is not retried.
 */
#include "engine/crypto/Providers.h"

#include <openssl/provider.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

void EnsureOpenSslProviders() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!OSSL_PROVIDER_load(nullptr, "default")) Log::Error("crypto: the OpenSSL default provider is missing");
        if (!OSSL_PROVIDER_load(nullptr, "legacy")) Log::Error("crypto: the OpenSSL legacy provider is missing; DES is unavailable");
    });
}

}  // namespace engine
