/*
 * Checks how the language is chosen and how texts are then looked up and filled in. ChooseLanguage
 * is tested as a plain function of the --lang value, an environment passed in as a callback and a
 * list of languages, so the real environment plays no part. The Tr tests work on the catalogue
 * held by I18n, which is shared by the whole process; the fixture resets it after each test. The
 * last test loads the catalogues that come with the build.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/i18n/I18n.h"
#include "engine/i18n/Tr.h"

namespace engine {
namespace {

const std::vector<std::string> kAvailable = {"en", "zh_CN"};

struct Choice {
    const char* requested;                        // --lang
    std::map<std::string, std::string> env;
    const char* language;
};

// The order is --lang, then LANGUAGE, then the first one set of LC_ALL, LC_MESSAGES and LANG.
// LANGUAGE counts only when that locale is set and is not C. With LANG=de_DE.UTF-8 and
// LANGUAGE=fr:zh_CN:en, "fr" has no catalogue, so the second entry, zh_CN, is taken.
const Choice kChoices[] = {
    {"", {}, "en"},                                                   // nothing set: the C locale
    {"", {{"LANG", "C"}}, "en"},
    {"", {{"LANG", "POSIX"}}, "en"},
    {"", {{"LANG", "C.UTF-8"}}, "en"},
    {"", {{"LANG", "zh_CN.UTF-8"}}, "zh_CN"},
    {"", {{"LANG", "zh_CN"}}, "zh_CN"},
    {"", {{"LANG", "zh"}}, "zh_CN"},                                  // a bare language takes its catalogue
    {"", {{"LANG", "zh_TW.UTF-8"}}, "en"},                           // another Chinese is not Simplified
    {"", {{"LANG", "en_GB.UTF-8"}}, "en"},
    {"", {{"LANG", "de_DE.UTF-8"}}, "en"},                           // no catalogue: the default
    {"", {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, "zh_CN"},
    {"", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh_CN"},  // LC_ALL wins
    {"", {{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, "en"},
    {"", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:zh_CN:en"}}, "zh_CN"},  // first usable of the list
    {"", {{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_US"}}, "en"},
    {"", {{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "fr::de"}}, "zh_CN"},    // nothing usable: the locale
    {"", {{"LANG", "C"}, {"LANGUAGE", "zh_CN"}}, "en"},               // LANGUAGE is ignored under C
    {"", {{"LANGUAGE", "zh_CN"}}, "en"},                              // ... and with no locale at all
    {"zh_CN", {{"LANG", "en_US.UTF-8"}}, "zh_CN"},                    // --lang over everything
    {"en", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANGUAGE", "zh_CN"}}, "en"},
    {"zh_CN.UTF-8", {}, "zh_CN"},
    {"zh", {}, "zh_CN"},
    {"zh-CN", {}, "zh_CN"},
};

TEST(LanguageChoiceTest, FollowsLangOptionThenTheLocaleInGettextOrder) {
    for (const Choice& c : kChoices) {
        // A variable missing from the case is answered with an empty string, so ChooseLanguage
        // sees unset variables as empty ones.
        const I18n::EnvLookup env = [&c](const char* name) {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        // Rebuilds the case as a command line with its variables, so a failure names the row of
        // the table.
        std::string shown = std::string("--lang '") + c.requested + "'";
        for (const auto& [k, v] : c.env) shown += " " + k + "=" + v;
        EXPECT_EQ(I18n::ChooseLanguage(c.requested, env, kAvailable), c.language) << shown;
    }
}

TEST(LanguageChoiceTest, AnUnknownLangWarnsAndShowsEnglish) {
    // LANG asks for Chinese on purpose: an unknown --lang must lead to English and not fall
    // through to the locale.
    const I18n::EnvLookup env = [](const char* name) { return std::string(name) == "LANG" ? "zh_CN.UTF-8" : ""; };
    for (const char* unknown : {"klingon", "fr", "zh_TW"}) {
        // A new capture for each language, so a warning logged for the one before cannot satisfy
        // the check.
        ScopedLogCapture log;
        EXPECT_EQ(I18n::ChooseLanguage(unknown, env, kAvailable), "en") << unknown;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("no texts in the language \"") + unknown + "\"")) << unknown;
    }
}

class TrTest : public ::testing::Test {
protected:
    // The catalogue outlives a single test. Without the reset, the test that expects texts as
    // written could see translations left by another one.
    void TearDown() override { I18n::Reset(); }
    static void Use(std::vector<std::pair<std::string, std::string>> entries) {
        auto catalogue = std::make_unique<Catalogue>();
        for (auto& [id, text] : entries) catalogue->Add(id, text);
        // Ownership of the catalogue passes to I18n, which replaces the one in use.
        I18n::SetCatalogue(std::move(catalogue), "test");
    }
};

TEST_F(TrTest, WithoutACatalogueTextsShowAsWritten) {
    EXPECT_EQ(Tr("Start"), "Start");
    EXPECT_EQ(Tr("再次点击退出游戏!"), "再次点击退出游戏!");
    EXPECT_EQ(TrFormat("Level {0}", {"7"}), "Level 7");
}

TEST_F(TrTest, PlacesMoveWithTheTranslationAndMarkupStays) {
    // The translation puts {1} before {0}. Arguments are matched by number and not by position, so
    // "12 s" still lands in place 0 at the end of the sentence.
    Use({{"Best {0} in {1}", "{1}最佳：{0}"},
         {"<color=#FFD34D>Cube</color> Pairs", "<color=#FFD34D>方块</color>连连看"},
         {"Start", "开始"}});
    EXPECT_EQ(TrFormat("Best {0} in {1}", {"12 s", "第 3 关"}), "第 3 关最佳：12 s");
    EXPECT_EQ(Tr("<color=#FFD34D>Cube</color> Pairs"), "<color=#FFD34D>方块</color>连连看");
    EXPECT_EQ(Tr("Quit"), "Quit") << "an id with no entry shows as written";
    // Braces that are no place, and places with no argument, pass as written.
    EXPECT_EQ(FormatText("{a} {0} {1} {", {"x"}), "{a} x {1} {");
    // An argument is not read for places again.
    EXPECT_EQ(FormatText("{0}", {"{0}{1}"}), "{0}{1}");
}

TEST_F(TrTest, TheBuildsCataloguesLoadByLanguage) {
    // This test depends on the catalogue files being where I18n::LocaleDir points, which is why
    // that folder is printed on failure.
    const std::vector<std::string> available = I18n::AvailableLanguages();
    EXPECT_EQ(available, (std::vector<std::string>{"en", "zh_CN"})) << I18n::LocaleDir();
    ASSERT_TRUE(I18n::UseLanguage("zh_CN"));
    EXPECT_EQ(I18n::Language(), "zh_CN");
    EXPECT_EQ(Tr("Start"), "开始");
    EXPECT_EQ(TrFormat("Anim {0}", {"2"}), "动画 2");
    ASSERT_TRUE(I18n::UseLanguage("en"));
    // Ids are written in either language. The English catalogue therefore has to translate Chinese
    // ids, while an English id such as "Start" reads the same.
    EXPECT_EQ(Tr("再次点击退出游戏!"), "Press again to quit the game!");
    EXPECT_EQ(Tr("康乃馨"), "Carnation");
    EXPECT_EQ(Tr("Start"), "Start");
    // Capturing starts after the two successful switches, so the error found must come from the
    // failed one.
    ScopedLogCapture log;
    EXPECT_FALSE(I18n::UseLanguage("fr"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no text catalogue for \"fr\""));
    EXPECT_EQ(Tr("康乃馨"), "Carnation") << "a failed switch keeps the language in use";
}

}  // namespace
}  // namespace engine
