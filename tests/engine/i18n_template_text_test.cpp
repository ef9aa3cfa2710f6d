/*
 * Checks that texts in a UI template are translated exactly once, while the template is
 * instantiated. The fixture installs a catalogue in I18n, which is shared state outside the test,
 * and the test then parses kPanel, instantiates it twice and clones one result. The catalogue is
 * chained, so a text translated a second time would come out as "twice".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestScreen.h"
#include "engine/core/Engine.h"
#include "engine/i18n/I18n.h"
#include "engine/res/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCloner.h"
#include "engine/ui/UiComponents.h"

namespace engine {
namespace {

// "0" has no catalogue entry and must come through unchanged. The two options cover both accepted
// forms, a bare string and an object with a text.
const char* kPanel = R"json(
{"name": "Panel", "components": [{"type": "RectTransform"}],
 "children": [
   {"name": "Title", "components": [{"type": "RectTransform"},
     {"type": "Text", "properties": {"text": "<color=#FFD34D>Cube</color> Pairs"}}]},
   {"name": "Toast", "components": [{"type": "RectTransform"},
     {"type": "Text", "properties": {"text": "再次点击退出游戏!"}}]},
   {"name": "Count", "components": [{"type": "RectTransform"},
     {"type": "Text", "properties": {"text": "0"}}]},
   {"name": "Choice", "components": [{"type": "RectTransform"},
     {"type": "Dropdown", "properties": {"options": ["Easy", {"text": "Hard"}]}}]}]}
)json";

// A catalogue that would show a second pass: every translation is itself an id.
std::unique_ptr<Catalogue> ChainedCatalogue() {
    // The title's id includes its colour tags, so the whole marked-up string is looked up, not
    // just the words between the tags.
    auto c = std::make_unique<Catalogue>();
    c->Add("<color=#FFD34D>Cube</color> Pairs", "<color=#FFD34D>方块</color>连连看");
    c->Add("<color=#FFD34D>方块</color>连连看", "twice");
    c->Add("再次点击退出游戏!", "Press again to quit the game!");
    c->Add("Press again to quit the game!", "twice");
    c->Add("Easy", "简单");
    c->Add("Hard", "困难");
    c->Add("简单", "twice");
    return c;
}

class TemplateTextTest : public ::testing::Test {
protected:
    // Both steps must come before the template is instantiated, since translation happens then and
    // not when a text is read.
    void SetUp() override {
        RegisterUiComponents();
        I18n::SetCatalogue(ChainedCatalogue(), "test");
    }
    // The catalogue would otherwise stay installed for tests that run later in the same process.
    void TearDown() override { I18n::Reset(); }
    // Declared before the engine, so it is set up first and torn down last.
    uitest::ScopedScreen screen{540, 960};
    Engine engine;
};

TEST_F(TemplateTextTest, ATemplatesTextsAreTranslatedOnceAsTheyLoadAndCopiesKeepThem) {
    auto source = Template::Parse("Prefabs/Panel", kPanel);
    ASSERT_TRUE(source);
    GameObject* panel = source->Instantiate();
    ASSERT_TRUE(panel);
    // Follows both pointers unchecked, so the child must exist in kPanel and carry a Text.
    auto text = [](GameObject* root, const char* child) { return root->FindChild(child)->GetComponent<Text>()->text(); };
    EXPECT_EQ(text(panel, "Title"), "<color=#FFD34D>方块</color>连连看") << "markup survives";
    EXPECT_EQ(text(panel, "Toast"), "Press again to quit the game!");
    EXPECT_EQ(text(panel, "Count"), "0");
    const Dropdown* choice = panel->FindChild("Choice")->GetComponent<Dropdown>();
    // An assertion, because the lines below index both options.
    ASSERT_EQ(choice->options().size(), 2u);
    EXPECT_EQ(choice->options()[0].text, "简单");
    EXPECT_EQ(choice->options()[1].text, "困难");

    // A second instance is read from the template again, and a copy of a built object takes its
    // texts as they are: neither translates twice.
    GameObject* again = source->Instantiate();
    EXPECT_EQ(text(again, "Title"), "<color=#FFD34D>方块</color>连连看");
    GameObject* copy = UiCloner::Clone(*panel, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(text(copy, "Toast"), "Press again to quit the game!");
}

}  // namespace
}  // namespace engine
