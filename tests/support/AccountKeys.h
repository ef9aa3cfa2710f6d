#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"

namespace testsupport {

// A fresh RSA key pair for the account web service, made with openssl in `dir`: the server
// reads PrivatePem(), the client gets PublicJava() (Base64 of the DER SubjectPublicKeyInfo,
// the form of the SPublicKey setting). Made at run time, so no key is ever committed.
class AccountKeys {
public:
    explicit AccountKeys(const std::string& dir, int bits = 2048) : m_pem(dir + "/account_key.pem") {
        const std::string der = dir + "/account_pub.der";
        const std::string make = "openssl genrsa -out '" + m_pem + "' " + std::to_string(bits) +
                                 " 2>/dev/null && openssl rsa -in '" + m_pem + "' -pubout -outform DER -out '" + der +
                                 "' 2>/dev/null";
        if (std::system(make.c_str()) != 0) return;
        std::ifstream in(der, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!bytes.empty()) m_public = engine::Base64::Encode(bytes);
    }

    bool Made() const { return !m_public.empty(); }
    const std::string& PrivatePem() const { return m_pem; }
    const std::string& PublicJava() const { return m_public; }

private:
    std::string m_pem;
    std::string m_public;
};

}  // namespace testsupport
