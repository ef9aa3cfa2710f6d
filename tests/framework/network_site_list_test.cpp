/*
 * Checks how the text of a server list becomes NetData rows and which of two folders the list is
 * read from. Parse is tried on text alone: a bad entry is left out with a logged reason while the
 * good ones stay, a text that is no list at all gives no rows, and an overlong list is cut. Load
 * is then tried on real files, where the data folder's list takes the place of the installed one.
 */
#include "framework/net/login/NetWorkSiteList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "support/TempDir.h"

namespace {

using Vudura::NetData;
using Vudura::NetWorkSiteList;

// Turns each site into one line so that a whole list can be compared at once. The space before the
// description is written even when there is none, which is why many expected rows end in a space.
std::vector<std::string> Rows(const std::vector<NetData>& sites) {
    std::vector<std::string> out;
    for (const NetData& s : sites) out.push_back(s.ip + ":" + std::to_string(s.prot) + " " + s.desc);
    return out;
}

TEST(NetWorkSiteListTest, KeepsTheServersTheSwitchWouldTakeAndSaysWhyOthersAreLeftOut) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
        const char* logged;  // a fragment of the warning or error, "" for none
    };
    // Log messages number the entries from 1. A port may be a whole number or text holding one,
    // from 1 to 65535. The oversized text is just spaces between brackets, a valid empty array, so
    // its size is the reason it is refused.
    const Case cases[] = {
        {"a list with comments",
         "// ours\n[{\"ip\": \"10.0.0.1\", \"prot\": 7001, \"desc\": \"first\"}, {\"ip\": \"10.0.0.2\", \"prot\": \"7002\"}]",
         {"10.0.0.1:7001 first", "10.0.0.2:7002 "}, ""},
        {"a bad address", R"([{"ip": "10.0.0.256", "prot": 1}, {"ip": "1.2.3.4", "prot": 2}])", {"1.2.3.4:2 "},
         "entry 1: \"ip\""},
        {"port zero", R"([{"ip": "1.2.3.4", "prot": 0}])", {}, "entry 1: \"prot\""},
        {"a port past 65535", R"([{"ip": "1.2.3.4", "prot": 65536}])", {}, "\"prot\""},
        {"a negative port", R"([{"ip": "1.2.3.4", "prot": -1}])", {}, "\"prot\""},
        {"a fractional port", R"([{"ip": "1.2.3.4", "prot": 80.5}])", {}, "\"prot\""},
        {"no port", R"([{"ip": "1.2.3.4"}])", {}, "needs an \"ip\" text and a \"prot\""},
        {"not an object", R"([5, {"ip": "1.2.3.4", "prot": 9}])", {"1.2.3.4:9 "}, "entry 1 needs"},
        {"a description that is not text", R"([{"ip": "1.2.3.4", "prot": 9, "desc": 3}])", {}, "\"desc\""},
        {"a description too long", "[{\"ip\": \"1.2.3.4\", \"prot\": 9, \"desc\": \"" + std::string(201, 'x') + "\"}]",
         {}, "\"desc\""},
        {"not a list", R"({"ip": "1.2.3.4", "prot": 9})", {}, "not a JSON array"},
        {"broken JSON", R"([{"ip": "1.2.3.4", )", {}, "not valid JSON (at byte"},
        {"too large", "[" + std::string(NetWorkSiteList::MAX_FILE_BYTES, ' ') + "]", {}, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedLogCapture log;
        EXPECT_EQ(Rows(NetWorkSiteList::Parse(c.text, "servers.json")), c.rows);
        // Tests the first character: an empty fragment means that neither a warning nor an error
        // may be logged.
        if (*c.logged)
            EXPECT_TRUE(log.Contains(c.logged)) << "logged: " << (log.Lines().empty() ? "" : log.Lines().back().second);
        else
            EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    }
}

TEST(NetWorkSiteListTest, AListLongerThanTheLimitIsCut) {
    std::string text = "[";
    // Ports run from 1 to MAX_ENTRIES + 5, so each entry can be told from the others by its port.
    for (std::size_t i = 0; i < NetWorkSiteList::MAX_ENTRIES + 5; ++i)
        text += std::string(i ? "," : "") + R"({"ip": "10.0.0.1", "prot": )" + std::to_string(i + 1) + "}";
    text += "]";
    engine::ScopedLogCapture log;
    const auto sites = NetWorkSiteList::Parse(text, "servers.json");
    ASSERT_EQ(sites.size(), NetWorkSiteList::MAX_ENTRIES);
    // The last port equals the limit, which shows that the first entries were kept and the five at
    // the end dropped.
    EXPECT_EQ(sites.back().prot, static_cast<int>(NetWorkSiteList::MAX_ENTRIES));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the rest are left out"));
}

TEST(NetWorkSiteListTest, TheDataFolderListReplacesTheShippedOne) {
    testsupport::TempDir install("sites_install");
    testsupport::TempDir data("sites_data");
    ASSERT_TRUE(engine::FileSystem::CreateDirectories(install.File("Config")));
    ASSERT_TRUE(engine::FileSystem::CreateDirectories(data.File("Config")));
    ASSERT_TRUE(engine::FileSystem::WriteText(install.File(NetWorkSiteList::FILE),
                                              R"([{"ip": "10.0.0.1", "prot": 1}, {"ip": "10.0.0.2", "prot": 2}])"));
    EXPECT_EQ(Rows(NetWorkSiteList::Load(install.Dir(), data.Dir())),
              (std::vector<std::string>{"10.0.0.1:1 ", "10.0.0.2:2 "}))
        << "no list of the player's: ours";
    ASSERT_TRUE(engine::FileSystem::WriteText(data.File(NetWorkSiteList::FILE), R"([{"ip": "192.168.1.9", "prot": 9}])"));
    // Just the one row: the lists are not merged, and the installed file is still there but
    // unused.
    EXPECT_EQ(Rows(NetWorkSiteList::Load(install.Dir(), data.Dir())), (std::vector<std::string>{"192.168.1.9:9 "}));
    // Without any folder to read from the result is an empty list, not a failure.
    EXPECT_TRUE(NetWorkSiteList::Load("", "").empty());
}

}  // namespace
