/*
 * Checks the digest, cipher, key-loading, text-check and compression helpers. Where a helper has
 * an inverse, the tests go there and back. The RSA helpers are instead crossed with the openssl
 * command line, so that a mistake made alike in both directions would still show. Bad input is
 * mostly reported by exceptions, but the key loaders and the decompressors return an empty result.
 * The RSA tests need openssl on the path and a shell.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/crypto/Base64.h"
#include "support/TempDir.h"
#include "framework/util/EnDeBytes.h"
#include "framework/util/RSAExtensions.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace {

using Vudura::RSAExtensions;
using Vudura::ToolMgrBehaviour;
using Bytes = std::vector<std::uint8_t>;

// Copies by length, so zero bytes inside the string survive.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Reads in binary mode, so DER data is unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the data is on disk before openssl
// is started.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(ToolMgrBehaviourTest, Md5IsUpperCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(ToolMgrBehaviour::MD5Encrypt32("abc"), "900150983CD24FB0D6963F7D28E17F72");
    const std::string digest = ToolMgrBehaviour::MD5Encrypt32("\xe4\xbd\xa0\xe5\xa5\xbd");  // two CJK characters
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    std::string stamp;
    // The digest covers the time stamp's decimal digits followed directly by the secret, and the
    // stamp is handed back as text through the first argument so that both can be sent together.
    EXPECT_EQ(ToolMgrBehaviour::GetLoginMD5(stamp, 1700000000123, "abcdefg1234"),
              ToolMgrBehaviour::MD5Encrypt32("1700000000123abcdefg1234"));
    EXPECT_EQ(stamp, "1700000000123");
}

TEST(ToolMgrBehaviourTest, HexConversionsRoundTripAndRefuseOddText) {
    EXPECT_EQ(ToolMgrBehaviour::BytesToStr16(Bytes{0x00, 0xAB, 0x7f}), "00AB7F");
    // Blanks are skipped and both letter cases are accepted. An odd number of digits or a
    // character that is no hex digit throws.
    EXPECT_EQ(ToolMgrBehaviour::StrToToHexByte("00 ab 7F"), (Bytes{0x00, 0xAB, 0x7f}));
    EXPECT_THROW(ToolMgrBehaviour::StrToToHexByte("ABC"), std::invalid_argument);
    EXPECT_THROW(ToolMgrBehaviour::StrToToHexByte("zz"), std::invalid_argument);
}

TEST(ToolMgrBehaviourTest, ServerLinkDesRoundTripsInWholeBlocks) {
    const std::string key = "k8Lk9#2a";
    // The texts cover empty input, a single byte, many blocks and embedded zeros. The last one
    // needs its explicit length, because a plain literal would end at the first zero.
    for (const std::string& text : {std::string(), std::string("a"), std::string(1000, '\x01'), std::string("\0\0x\0", 4)}) {
        const Bytes cipher = ToolMgrBehaviour::Encrypt(B(text), key);
        EXPECT_EQ(cipher.size() % 8, 0u);
        EXPECT_EQ(ToolMgrBehaviour::Decrypt(cipher, key), B(text));
    }
    // DES works on blocks of eight bytes, so nine bytes can never be a complete ciphertext.
    EXPECT_THROW(ToolMgrBehaviour::Decrypt(Bytes(9, 0), key), std::invalid_argument);
    // Eight bytes of ciphertext that decrypt to something that is no Base64 text.
    EXPECT_THROW(ToolMgrBehaviour::Decrypt(Bytes(8, 0x42), key), std::invalid_argument);
}

TEST(ToolMgrBehaviourTest, AccountServiceDesIsCbcHexWithOneBlockForEmptyText) {
    const std::string key = "p4ssw0rd";
    // Sixteen hex digits are eight bytes: even empty text is padded to one full block.
    EXPECT_EQ(ToolMgrBehaviour::DESEncrypt(std::string_view(""), key).size(), 16u);
    const std::string hex = ToolMgrBehaviour::DESEncrypt(std::string_view("{\"code\":0}"), key);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(ToolMgrBehaviour::DESDecrypt(std::string_view(hex), key), "{\"code\":0}");
    // The byte forms: Base64 in, the Base64 text back out.
    const Bytes raw{0, 1, 2, 250};
    // The explicit span and string_view arguments pick the overload. The byte form does not undo
    // itself fully: decrypting gives the Base64 text "AAEC+g==", not the four raw bytes, so the
    // caller still has to decode it.
    const Bytes sealed = ToolMgrBehaviour::DESEncrypt(std::span<const std::uint8_t>(raw), key);
    EXPECT_EQ(ToolMgrBehaviour::DESDecrypt(std::span<const std::uint8_t>(sealed), key), B(engine::Base64::Encode(raw)));
    // This key also has eight characters, so it is refused because the data does not decrypt, not
    // because of its length.
    EXPECT_THROW(ToolMgrBehaviour::DESDecrypt(std::string_view(hex), "otherkey"), std::invalid_argument);
}

TEST(ToolMgrBehaviourTest, ReferrerAndChannelFromTheClipboardWithinBounds) {
    struct Case {
        std::string text;
        int fatherId;
        int channelCode;
    };
    // Each field is judged by itself: a bad channelCode gives 0 without spoiling a good nPlayerId.
    // The value must be digits throughout, so "4x2" is not read as 4, and 2147483648 is refused as
    // one more than an int can hold while 2147483647 passes.
    const Case cases[] = {
        {"channelCode=7&nPlayerId=42", 42, 7},
        {"nPlayerId=42&channelCode=7", 42, 7},
        {"hello world", 0, 0},
        {"", 0, 0},
        {"channelCode=7", 0, 7},
        {"channelCode=99999999999999999999&nPlayerId=42", 42, 0},  // too large for int32
        {"channelCode=2147483648&nPlayerId=2147483647", 2147483647, 0},
        {"channelCode=seven&nPlayerId=4x2", 0, 0},
        {"channelCode=-5&nPlayerId=3", 3, 0},
        {"channelCode=&nPlayerId==&&", 0, 0},
        {"channelCode=7&nPlayerId=42" + std::string(5000, ' '), 0, 0},  // a clipboard this big is not a link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // Starting at -1 shows that the call writes both outputs, even when it finds nothing and
        // reports 0.
        int fatherId = -1, channelCode = -1;
        ToolMgrBehaviour::GetFatherId(c.text, fatherId, channelCode);
        EXPECT_EQ(fatherId, c.fatherId);
        EXPECT_EQ(channelCode, c.channelCode);
    }
}

TEST(ToolMgrBehaviourTest, TextChecks) {
    EXPECT_TRUE(ToolMgrBehaviour::IsPhoneNum("13812345678"));
    EXPECT_FALSE(ToolMgrBehaviour::IsPhoneNum("1381234567"));    // 10 digits
    EXPECT_FALSE(ToolMgrBehaviour::IsPhoneNum("12812345678"));   // no such prefix, and no fixed-line form
    EXPECT_TRUE(ToolMgrBehaviour::IsPhoneNum("0101234-567"));    // fixed line with an extension, 11 characters
    // The two long numbers differ only in the last digit. Doubling every second digit from the
    // right gives a Luhn sum of 8 + 14 + 8 = 30 for the first, a multiple of 10, and 31 for the
    // second.
    EXPECT_TRUE(ToolMgrBehaviour::CheckBankCardNo("4111111111111111"));
    EXPECT_FALSE(ToolMgrBehaviour::CheckBankCardNo("4111111111111112"));
    EXPECT_FALSE(ToolMgrBehaviour::CheckBankCardNo("4111111"));
    EXPECT_FALSE(ToolMgrBehaviour::CheckBankCardNo("41111111111a1111"));
    // The emoji takes four bytes in UTF-8 and is removed, while the three-byte CJK character
    // stays.
    EXPECT_EQ(ToolMgrBehaviour::RejectStr("ok\xf0\x9f\x98\x80!\xe4\xbd\xa0"), "ok!\xe4\xbd\xa0");
    EXPECT_FALSE(ToolMgrBehaviour::CheckIsFormat("a", "   "));
    EXPECT_TRUE(ToolMgrBehaviour::CheckIsUrlFormat("http://example.org/a?b=1&c=2"));
    // The scheme is optional, but a name without a dot is not taken for an address.
    EXPECT_TRUE(ToolMgrBehaviour::CheckIsUrlFormat("example.org"));
    EXPECT_FALSE(ToolMgrBehaviour::CheckIsUrlFormat("no-dot-here"));
}

// Keys made by the openssl command line in the test's own folder, in every form the account
// service may hand out, and ciphertexts crossed both ways between openssl and our helpers.
class RsaKeyFormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string d = m_dir.Dir();
        // All files come from one generated key, so whatever one form encrypts any private form
        // can decrypt. The commands are joined with "&&", so the first failure stops the chain and
        // the assertion below ends the test before its body runs.
        const std::string script = "cd '" + d + "' && openssl genrsa -out pkcs8.pem 1024 2>/dev/null"
                                   " && openssl rsa -in pkcs8.pem -traditional -out pkcs1.pem 2>/dev/null"
                                   " && openssl rsa -in pkcs8.pem -pubout -out spki.pem 2>/dev/null"
                                   " && openssl pkcs8 -topk8 -nocrypt -in pkcs8.pem -outform DER -out pkcs8.der"
                                   " && openssl rsa -in pkcs8.pem -pubout -outform DER -out spki.der 2>/dev/null"
                                   " && openssl rsa -in pkcs8.pem -traditional -outform DER -out pkcs1.der 2>/dev/null";
        ASSERT_EQ(std::system(script.c_str()), 0) << "openssl could not make the test keys";
        // The Java-style helpers take Base64 of the bare DER bytes, without the PEM header and
        // footer lines.
        m_spkiB64 = engine::Base64::Encode(B(ReadAll(m_dir.File("spki.der"))));
        m_pkcs8B64 = engine::Base64::Encode(B(ReadAll(m_dir.File("pkcs8.der"))));
    }

    // openssl decrypts what we encrypted; the plain text comes back.
    std::string OpensslDecrypt(const std::string& cipherB64) {
        auto cipher = engine::Base64::Decode(cipherB64);
        EXPECT_TRUE(cipher);
        WriteAll(m_dir.File("c.bin"), std::string(cipher->begin(), cipher->end()));
        const std::string cmd = "cd '" + m_dir.Dir() +
                                "' && openssl pkeyutl -decrypt -inkey pkcs8.pem -pkeyopt rsa_padding_mode:pkcs1 -in c.bin "
                                "-out p.bin";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return ReadAll(m_dir.File("p.bin"));
    }

    std::string OpensslEncrypt(const std::string& plain) {
        // PKCS#1 encryption padding is random, so the same text gives a different ciphertext each
        // time. That is why the tests compare decrypted text and never ciphertext.
        WriteAll(m_dir.File("p.bin"), plain);
        const std::string cmd = "cd '" + m_dir.Dir() +
                                "' && openssl pkeyutl -encrypt -pubin -inkey spki.pem -pkeyopt rsa_padding_mode:pkcs1 -in "
                                "p.bin -out c.bin";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return engine::Base64::Encode(B(ReadAll(m_dir.File("c.bin"))));
    }

    testsupport::TempDir m_dir;
    std::string m_spkiB64, m_pkcs8B64;
};

TEST_F(RsaKeyFormsTest, EveryPublicFormEncryptsForTheOpensslKey) {
    const std::string text = "verify:13812345678 \xe4\xbd\xa0";
    EXPECT_EQ(OpensslDecrypt(ToolMgrBehaviour::EncryptJava(m_spkiB64, text, "UTF-8")), text);
    EXPECT_EQ(OpensslDecrypt(ToolMgrBehaviour::EncryptPEM(ReadAll(m_dir.File("spki.pem")), text, "UTF-8")), text);
    const std::string xml = RSAExtensions::ConvertToXmlPublicJavaKey(m_spkiB64);
    ASSERT_EQ(xml.rfind("<RSAKeyValue><Modulus>", 0), 0u);
    // AQAB is Base64 for the bytes 01 00 01, the usual public exponent 65537, which openssl uses
    // by default.
    EXPECT_NE(xml.find("</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>"), std::string::npos);
    EXPECT_EQ(OpensslDecrypt(ToolMgrBehaviour::EncryptCSharp(xml, text, "UTF-8")), text);
    const Bytes spkiDer = B(ReadAll(m_dir.File("spki.der")));
    auto key = RSAExtensions::LoadPublicKeyDER(spkiDer);
    ASSERT_TRUE(key);
    // Loading and writing the key again must give the same bytes, so nothing is lost or re-encoded
    // on the way.
    EXPECT_EQ(key->PublicDer(), spkiDer);
}

TEST_F(RsaKeyFormsTest, EveryPrivateFormDecryptsWhatOpensslEncrypted) {
    const std::string text = "{\"token\":\"abc\"}";
    EXPECT_EQ(ToolMgrBehaviour::DecryptJava(m_pkcs8B64, OpensslEncrypt(text), "UTF-8"), text);
    EXPECT_EQ(ToolMgrBehaviour::DecryptPEM(ReadAll(m_dir.File("pkcs1.pem")), OpensslEncrypt(text), "UTF-8"), text);
    const std::string xml = RSAExtensions::ConvertToXmlPrivateKey(m_pkcs8B64);
    // The XML form must carry the primes and the values derived from them, not just the modulus
    // and the private exponent.
    for (const char* tag : {"<P>", "<Q>", "<DP>", "<DQ>", "<InverseQ>", "<D>"}) EXPECT_NE(xml.find(tag), std::string::npos) << tag;
    EXPECT_EQ(ToolMgrBehaviour::DecryptCSharp(xml, OpensslEncrypt(text), "UTF-8"), text);
    EXPECT_TRUE(RSAExtensions::LoadPrivateKeyDER(B(ReadAll(m_dir.File("pkcs1.der")))));
    EXPECT_TRUE(RSAExtensions::LoadPrivateKeyPEM(ReadAll(m_dir.File("pkcs8.pem"))));
    // A public key where a private one is needed.
    EXPECT_FALSE(RSAExtensions::LoadPrivateKeyDER(B(ReadAll(m_dir.File("spki.der")))));
}

TEST_F(RsaKeyFormsTest, DataBeyondOneBlockAndBrokenKeysAreRefused) {
    // A 1024-bit key has a 128-byte block, and PKCS#1 padding takes at least 11 of those bytes. So
    // 117 bytes fit and 118 do not, and longer text is refused rather than split.
    EXPECT_NO_THROW(ToolMgrBehaviour::EncryptJava(m_spkiB64, std::string(117, 'x'), "UTF-8"));
    EXPECT_THROW(ToolMgrBehaviour::EncryptJava(m_spkiB64, std::string(118, 'x'), "UTF-8"), std::invalid_argument);
    EXPECT_THROW(ToolMgrBehaviour::EncryptJava("not a key", "x", "UTF-8"), std::invalid_argument);
    EXPECT_THROW(ToolMgrBehaviour::EncryptCSharp("<RSAKeyValue></RSAKeyValue>", "x", "UTF-8"), std::invalid_argument);
    EXPECT_THROW(ToolMgrBehaviour::EncryptJava(m_spkiB64, "x", "GB2312"), std::invalid_argument);
    // "AAAA" is valid Base64, but it decodes to three bytes, far short of the 128-byte block this
    // key needs.
    EXPECT_THROW(ToolMgrBehaviour::DecryptJava(m_pkcs8B64, "AAAA", "UTF-8"), std::invalid_argument);
}

TEST(EnDeBytesTest, BothFormatsRoundTripAndABombIsRefused) {
    // A long run followed by different bytes gives the compressors something to shrink and a tail
    // that would show a cut-off end.
    const Bytes data = B(std::string(5000, 'q') + "tail");
    EXPECT_EQ(*Vudura::EnDeBytes::DecompressByteToByte(Vudura::EnDeBytes::CompressByteToByte(data)), data);
    EXPECT_EQ(*Vudura::EnDeBytes::Decompress(Vudura::EnDeBytes::CompressBytes(data)), data);
    EXPECT_EQ(*Vudura::EnDeBytes::DeCompressByte(Vudura::EnDeBytes::Compress(data)), data);
    // 32 MiB of one letter compresses to very little. The default limit on unpacked size has to
    // stop it, and the result is empty rather than an exception.
    const Bytes bomb = Vudura::EnDeBytes::CompressByteToByte(Bytes(32u << 20, 'z'));
    EXPECT_FALSE(Vudura::EnDeBytes::DecompressByteToByte(bomb));
    // The second argument caps the unpacked size: 4096 bytes against a limit of 4095 is one too
    // many, and nothing is returned, not even a shortened part.
    EXPECT_FALSE(Vudura::EnDeBytes::DeCompressByte(Vudura::EnDeBytes::Compress(Bytes(4096, 1)), 4095));
}

}  // namespace
