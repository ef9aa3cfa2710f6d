/*
 * Holds the MD5, DES, Base64 and compression wrappers to known answers, round trips and refusals.
 * The helpers turn text and hex into byte vectors and back, so expected values can be written as
 * strings. Functions that can fail return an optional or a bool, and the tests check both the
 * accepted result and the empty or false one for malformed input. Size limits are tested at the
 * exact boundary, and DES also from two threads at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Compression.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/Md5.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One byte per character, without a terminating zero.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The high half of the byte comes first: 0x1f gives '1' and then 'f'. The inner += returns the
    // string, so the outer one appends the second digit to it.
    for (auto b : bytes) (out += digits[b >> 4]) += digits[b & 15];
    return out;
}

Bytes FromHex(const std::string& hex) {
    Bytes out;
    // Reads two digits at a time, and the i + 1 bound keeps substr from taking half a pair.
    // std::stoi throws on a pair that does not begin with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(Md5Test, MatchesTheReferenceSuite) {
    // The lengths matter because MD5 works in 64-byte blocks and appends at least 9 bytes of
    // padding and length: the 62-character text therefore spills into a second block, and the
    // 80-character one already fills more than one.
    const std::pair<const char*, const char*> kSuite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : kSuite) EXPECT_EQ(Hex(engine::Md5::Digest(B(text))), digest) << text;
}

// All three are hex strings of 16 digits, one 8-byte DES block or key each.
struct DesCase { const char* key; const char* plain; const char* cipher; };
const DesCase kDesCases[] = {
    {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
    {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
};

TEST(DesTest, EcbMatchesKnownAnswersAndRoundTrips) {
    ASSERT_TRUE(engine::Des::Available());
    for (const auto& c : kDesCases) {
        auto cipher = engine::Des::EncryptEcbZeroPad(FromHex(c.key), FromHex(c.plain));
        // Stops the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(cipher) << c.key;
        EXPECT_EQ(Hex(*cipher), c.cipher) << c.key;
        auto plain = engine::Des::DecryptEcbZeroPad(FromHex(c.key), *cipher);
        ASSERT_TRUE(plain);
        EXPECT_EQ(Hex(*plain), c.plain);
    }
}

// Each thread keeps its keyed contexts between calls: a new key must take over at once, on
// every thread, and the blocks may be ciphered where they lie.
TEST(DesTest, WholeBlocksFollowEachKeyChangeOnEveryThreadInPlace) {
    ASSERT_TRUE(engine::Des::Available());
    // Returns a count of mismatches instead of asserting, so the worker's result can be judged on
    // the main thread. Each run makes 200 * 3 * 2 = 1200 checks, changing the key after every
    // encrypt and decrypt pair.
    auto run = [](int rounds) {
        int wrong = 0;
        for (int round = 0; round < rounds; ++round)
            for (const auto& c : kDesCases) {
                const Bytes key = FromHex(c.key);
                Bytes block = FromHex(c.plain);
                // Input and output are the same buffer, so the decryption below starts from the
                // ciphertext this call left there. The contents are compared only if the call
                // reports success.
                wrong += !engine::Des::EcbBlocks(true, key, block, block.data()) || Hex(block) != c.cipher;
                wrong += !engine::Des::EcbBlocks(false, key, block, block.data()) || Hex(block) != c.plain;
            }
        return wrong;
    };
    // Starts at -1 so that a worker that never stored its result cannot pass for one without
    // errors.
    int other = -1;
    std::thread beside([&] { other = run(200); });
    EXPECT_EQ(run(200), 0);
    // Joining first makes it valid to read the value the worker wrote.
    beside.join();
    EXPECT_EQ(other, 0);
    Bytes block(7, 1);
    EXPECT_FALSE(engine::Des::EcbBlocks(true, FromHex(kDesCases[0].key), block, block.data())) << "not whole blocks";
    block.resize(8);
    EXPECT_FALSE(engine::Des::EcbBlocks(true, B("short"), block, block.data())) << "not an 8-byte key";
}

TEST(DesTest, ZeroPaddingFillsTheLastBlockOnlyAndBadInputsAreRefused) {
    const Bytes key = B("k3y!k3y!");
    // Three bytes are filled up to 8, a full block stays at 8, and empty input stays empty.
    EXPECT_EQ(engine::Des::EncryptEcbZeroPad(key, B("abc"))->size(), 8u);
    EXPECT_EQ(engine::Des::EncryptEcbZeroPad(key, B("12345678"))->size(), 8u);
    EXPECT_EQ(engine::Des::EncryptEcbZeroPad(key, {})->size(), 0u);
    auto back = engine::Des::DecryptEcbZeroPad(key, *engine::Des::EncryptEcbZeroPad(key, B("abc")));
    // The zeros stay in the result: with this padding they cannot be told apart from zeros that
    // belonged to the data, so the caller has to know the real length.
    EXPECT_EQ(*back, (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0}));
    EXPECT_FALSE(engine::Des::DecryptEcbZeroPad(key, Bytes(7, 1)));
    EXPECT_FALSE(engine::Des::EncryptEcbZeroPad(B("short"), B("abc")));
    EXPECT_FALSE(engine::Des::EncryptCbcPkcs7(B("toolongkey"), key, B("abc")));
}

TEST(DesTest, CbcWithPkcs7AlwaysPadsAndChecksThePadding) {
    const Bytes key = B("12345678");
    // Reference: openssl enc -des-cbc -K 3132333435363738 -iv 3132333435363738 of "hello".
    auto cipher = engine::Des::EncryptCbcPkcs7(key, key, B("hello"));
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size(), 8u);
    // PKCS#7 adds between 1 and 8 bytes, so a full block gains a whole extra one, while "hello"
    // gains three bytes of value 3. This is what lets decryption remove the padding without being
    // told the length.
    EXPECT_EQ(engine::Des::EncryptCbcPkcs7(key, key, B("12345678"))->size(), 16u);
    EXPECT_EQ(*engine::Des::DecryptCbcPkcs7(key, key, *cipher), B("hello"));
    Bytes tampered = *cipher;
    // XOR with a nonzero value is certain to change the byte.
    tampered.back() ^= 0x5a;
    // A wrong last byte breaks the padding nearly always; the one-in-256 survivor would not be "hello".
    auto broken = engine::Des::DecryptCbcPkcs7(key, key, tampered);
    EXPECT_TRUE(!broken || *broken != B("hello"));
    // Even an empty message encrypts to one block of padding, so ciphertext of length zero cannot
    // be valid.
    EXPECT_FALSE(engine::Des::DecryptCbcPkcs7(key, key, Bytes{}));
}

TEST(Base64Test, EncodesTheStandardVectorsAndDecodesStrictly) {
    const std::pair<const char*, const char*> kVectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, text] : kVectors) {
        EXPECT_EQ(engine::Base64::Encode(B(plain)), text);
        auto back = engine::Base64::Decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, B(plain));
    }
    // In turn: padding too short, padding too early in the group, a character outside the
    // alphabet, data after the padding, a leading space, and a padding sign in the middle of a
    // group.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", " Zm8=", "Zm=8"}) EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
    // A buffer reused from packet to packet keeps nothing of the last one when a text is refused.
    Bytes reused;
    ASSERT_TRUE(engine::Base64::DecodeInto("Zm9vYmFy", reused));
    EXPECT_EQ(reused, B("foobar"));
    // The first group, Zm9v, is valid by itself, so a decoder that writes as it goes must also
    // clear what it has already produced.
    EXPECT_FALSE(engine::Base64::DecodeInto("Zm9v!A==", reused));
    EXPECT_TRUE(reused.empty());
}

TEST(CompressionTest, RoundTripsAndRefusesWhatExpandsPastTheLimit) {
    Bytes data(200000);
    // The pattern repeats every 13 bytes, so it compresses well without being constant.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 7) % 13);
    const Bytes gz = engine::Compression::GzipCompress(data);
    const Bytes bz = engine::Compression::Bzip2Compress(data);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer; the two bytes checked
    // next are its signature.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(*engine::Compression::GzipDecompress(gz, data.size()), data);
    EXPECT_EQ(*engine::Compression::Bzip2Decompress(bz, data.size()), data);
    // The limit is inclusive: output of exactly that size is accepted, and one byte less is
    // refused.
    EXPECT_FALSE(engine::Compression::GzipDecompress(gz, data.size() - 1));
    EXPECT_FALSE(engine::Compression::Bzip2Decompress(bz, data.size() - 1));

    // A bomb: 64 MiB of zeros in a few kilobytes, and a trailer that lies about its size.
    Bytes bomb = engine::Compression::GzipCompress(Bytes(64u << 20, 0));
    // The last four bytes of a gzip stream give the uncompressed length, lowest byte first. This
    // changes the lowest one from 0 to 16, so the limit has to hold whatever the trailer says.
    bomb[bomb.size() - 4] = 16;
    EXPECT_LT(bomb.size(), 100000u);
    EXPECT_FALSE(engine::Compression::GzipDecompress(bomb, 1u << 20));

    // Cut short and garbage streams.
    EXPECT_FALSE(engine::Compression::GzipDecompress(std::span(gz).first(gz.size() / 2), data.size()));
    EXPECT_FALSE(engine::Compression::Bzip2Decompress(std::span(bz).first(bz.size() / 2), data.size()));
    EXPECT_FALSE(engine::Compression::GzipDecompress(B("not a stream at all"), 1000));
    // Begins with the bzip2 signature, so the fault lies in what follows it.
    EXPECT_FALSE(engine::Compression::Bzip2Decompress(B("BZh9 nonsense"), 1000));
}

}  // namespace
