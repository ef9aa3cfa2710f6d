#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/i18n/I18n.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Text.h"
#include "framework/ui/overlays/TipBehaviour.h"
#include "framework/ui/overlays/TipsMgr.h"
#include "startup_fixture.h"

namespace {

// The game as it ships, with the build's catalogues: texts of templates and texts the code sets
// both reach the screen translated, once.
class TranslatedGameTest : public StartupTest {
protected:
    void TearDown() override {
        StartupTest::TearDown();
        engine::I18n::Reset();
    }

    void StartIn(const char* language) {
        ASSERT_TRUE(engine::I18n::UseLanguage(language));
        WriteInstallSettings("{}");
        Start();
    }

    // Every text under the screen layers, shown or not.
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        auto walk = [&out](auto& self, const engine::GameObject* object) -> void {
            if (auto* text = object->GetComponent<engine::Text>()) out.push_back(text->text());
            for (int i = 0; i < object->childCount(); ++i) self(self, object->GetChild(i));
        };
        if (const engine::GameObject* main = engine::GameObject::Find("Main")) walk(walk, main);
        return out;
    }
    static bool Shows(const std::string& text) {
        const auto texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& tip : Vudura::TipsMgr::Ins().Showing())
            if (tip.Get() && tip.Get()->text()) texts.push_back(tip.Get()->text()->text());
        return texts;
    }
};

TEST_F(TranslatedGameTest, TheHallShowsChineseForEnglishIdsWithItsMarkup) {
    StartIn("zh_CN");
    // The start button's caption is set by the hall's code; the title comes from its template.
    EXPECT_TRUE(Shows("开始"));
    EXPECT_TRUE(Shows("<color=#FFFFFF>方块</color><color=#FFE9A8>连连看</color>"));
    EXPECT_FALSE(Shows("Start"));
    EXPECT_FALSE(Shows("<color=#FFFFFF>Cube</color> <color=#FFE9A8>Pairs</color>"));
}

TEST_F(TranslatedGameTest, TheBackKeyToastShowsEnglishForItsChineseId) {
    StartIn("en");
    EXPECT_TRUE(Shows("Start")) << "an English id stays English";
    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    StepSeconds(0.6f);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Press again to quit the game!"});
}

}  // namespace
