/*
 * Checks that RichText::Parse separates colour markup into plain text and a list of coloured runs.
 * Each table row pairs a markup string with the pieces it should yield. The loop joins those
 * pieces to check the text, then walks them again to check where each run begins and ends and what
 * colour it has.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render2d/RichText.h"
#include "engine/render2d/Utf8.h"

namespace engine {
namespace {

const glm::vec4 BASE{1.0f, 1.0f, 1.0f, 0.5f};
const glm::vec4 RED{1.0f, 0.0f, 0.0f, 0.5f};  // tag colours carry the text's alpha
const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 0.5f};
// A tag's own alpha multiplies the base alpha: 0x80 is 128, so 128 / 255 * 0.5 gives about 0.251.
const glm::vec4 BLUE_HALF{0.0f, 0.0f, 1.0f, 128.0f / 255.0f * 0.5f};

struct Piece {
    std::string text;
    glm::vec4 colour;
};
struct RichCase {
    const char* name;
    std::string markup;
    std::vector<Piece> pieces;
};

TEST(RichText, TakesColourTagsOutAndShowsBrokenOnesAsText) {
    // In the bad hex row the opening tag stays as text but its </color> still vanishes, because no
    // colour was opened for it to close.
    const RichCase cases[] = {
        {"plain", "abc", {{"abc", BASE}}},
        {"one tag", "a<color=#FF0000>b</color>c", {{"a", BASE}, {"b", RED}, {"c", BASE}}},
        {"lower-case digits", "<color=#ff0000>x</color>", {{"x", RED}}},
        {"with alpha, nested",
         "<color=#00FF00>x<color=#0000FF80>y</color>z</color>",
         {{"x", GREEN}, {"y", BLUE_HALF}, {"z", GREEN}}},
        {"named", "<color=red>r</color><color=Green>g</color>", {{"r", RED}, {"g", GREEN}}},
        {"quoted", "<color=\"#FF0000\">q</color>", {{"q", RED}}},
        {"unclosed runs to the end", "<color=#FF0000>abc", {{"abc", RED}}},
        {"close with nothing open is dropped", "a</color>b", {{"ab", BASE}}},
        {"bad hex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x", BASE}}},
        {"wrong length", "<color=#FF00>x", {{"<color=#FF00>x", BASE}}},
        {"unknown name", "<color=teal>x", {{"<color=teal>x", BASE}}},
        {"no closing bracket", "<color=#FF0000", {{"<color=#FF0000", BASE}}},
        {"other tags are text", "<b>bold</b> 1<2", {{"<b>bold</b> 1<2", BASE}}},
        {"a lone bracket at the end", "<", {{"<", BASE}}},
        {"characters after markup", "<color=#FF0000>\xE4\xB8\xAD</color>\xE6\x96\x87", {{"\xE4\xB8\xAD", RED}, {"\xE6\x96\x87", BASE}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RichText rich = RichText::Parse(c.markup, BASE);
        std::string all;
        for (const Piece& p : c.pieces) all += p.text;
        EXPECT_EQ(Utf8::Encode(rich.Text()), all);
        // Must be an ASSERT: the loop below indexes Runs() by piece, so a shorter list would be
        // read past its end.
        ASSERT_EQ(rich.Runs().size(), c.pieces.size());
        std::size_t at = 0;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const ColourRun& run = rich.Runs()[i];
            EXPECT_EQ(run.begin, at);
            // Run bounds count code points, not bytes. In the last row each character takes three
            // bytes, yet the runs are 0 to 1 and 1 to 2.
            at += Utf8::Decode(c.pieces[i].text).size();
            EXPECT_EQ(run.end, at);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(run.colour[k], c.pieces[i].colour[k], 1e-4f) << "run " << i;
        }
    }
}

TEST(RichText, MarkupOffTakesEverythingLiterally) {
    const RichText rich = RichText::Parse("<color=#FF0000>x</color>", BASE, false);
    EXPECT_EQ(Utf8::Encode(rich.Text()), "<color=#FF0000>x</color>");
    ASSERT_EQ(rich.Runs().size(), 1u);
}

}  // namespace
}  // namespace engine
