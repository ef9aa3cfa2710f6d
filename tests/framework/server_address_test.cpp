/*
 * Tests the two parsers behind a server address typed as text, one for the IP and one for the
 * port. Both are strict: the whole string has to match, so spaces, signs, leading zeros and
 * trailing characters are refused instead of skipped.
 */
#include "framework/net/login/ServerAddress.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Vudura::ServerAddress;

TEST(ServerAddressTest, AnAddressIsFourDecimalPartsOfAByte) {
    struct Case {
        const char* text;
        bool ip;
    };
    // A lone 0 is a valid part but 00 and 01 are not. The last entry starts with a full-width
    // digit, which must not pass as an ASCII one.
    const Case cases[] = {
        {"127.0.0.1", true},      {"0.0.0.0", true},       {"255.255.255.255", true}, {"10.20.30.40", true},
        {"127.0.0", false},       {"1.2.3.4.5", false},    {"", false},               {"...", false},
        {"1..2.3", false},        {"1.2.3.", false},       {".1.2.3", false},         {"256.1.1.1", false},
        {"1.2.3.1000", false},    {"01.2.3.4", false},     {"1.2.3.00", false},       {" 1.2.3.4", false},
        {"1.2.3.4 ", false},      {"1.2.-3.4", false},     {"1.2.+3.4", false},       {"a.b.c.d", false},
        {"localhost", false},     {"1.2.3.4:80", false},   {"0x7f.0.0.1", false},     {"１.2.3.4", false},
    };
    // The quotes in the message make empty strings and stray spaces visible.
    for (const Case& c : cases) EXPECT_EQ(ServerAddress::IsIp(c.text), c.ip) << '"' << c.text << '"';
}

TEST(ServerAddressTest, APortIsADecimalNumberFromOneTo65535) {
    struct Case {
        const char* text;
        std::optional<int> port;
    };
    // The 20-digit entry is too large even for a 64-bit integer, so overflow has to end in no
    // value and not wrap into the valid range.
    const Case cases[] = {
        {"1", 1},           {"6101", 6101},         {"65535", 65535},     {"0", std::nullopt},
        {"65536", std::nullopt}, {"99999", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"-5", std::nullopt},   {"+80", std::nullopt}, {"080", std::nullopt},
        {" 80", std::nullopt}, {"80 ", std::nullopt}, {"8o", std::nullopt}, {"80.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerAddress::ParsePort(c.text), c.port) << '"' << c.text << '"';
}

}  // namespace
