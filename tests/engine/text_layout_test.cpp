/*
 * Checks how text becomes lines and placed glyphs: font fallback, wrapping, alignment, colour
 * tags, outlines and tolerance of broken input, followed by how font files are shared between
 * sizes. The layout tests share a fixture in which a TextLayout draws on a FontLibrary and a
 * GlyphCache, and they change its style before calling Layout or Measure. The font tests build
 * their own libraries and compare a shared one with separate ones, by output and by heap use.
 * System fonts have to be installed for the suite to run.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/GlyphCache.h"
#include "engine/render2d/TextLayout.h"
#include "engine/render2d/Utf8.h"
#include "support/TempDir.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // fonts.
        ASSERT_TRUE(fonts.Ready());
        const auto& chain = fonts.DefaultChain();
        // All three come with the packages scripts/setup installs.
        ASSERT_NE(std::find(chain.begin(), chain.end(), FontLibrary::SYSTEM_UI_FONT), chain.end());
        ASSERT_NE(std::find(chain.begin(), chain.end(), FontLibrary::SYSTEM_LATIN_FONT), chain.end());
        ASSERT_NE(std::find(chain.begin(), chain.end(), FontLibrary::SYSTEM_CJK_FONT), chain.end());
    }

    // begin and end are a half-open range of code points in r.text, so each slice is encoded back
    // to UTF-8 for comparison with plain strings.
    std::vector<std::string> LineTexts(const TextLayoutResult& r) const {
        std::vector<std::string> lines;
        for (const TextLine& line : r.lines) lines.push_back(Utf8::Encode(r.text.substr(line.begin, line.end - line.begin)));
        return lines;
    }
    // Measures with the style as it is now, so set the style first.
    float Width(const std::string& text) { return layout.Measure(text, style).x; }

    FontLibrary fonts;
    GlyphCache glyphs;
    // Built from fonts and glyphs, so it must be declared after both.
    TextLayout layout{fonts, glyphs};
    TextStyle style;
    TextLayoutResult result;
};

TEST_F(TextLayoutTest, CharactersMissingFromTheLatinFontComeFromTheFallback) {
    // The escapes are the UTF-8 bytes of 中文: seven bytes in all, three characters, three glyphs.
    ASSERT_TRUE(layout.Layout("A\xE4\xB8\xAD\xE6\x96\x87", style, {0, 0, 500, 100}, result));
    ASSERT_EQ(result.glyphs.size(), 3u);
    // face is an index into the font chain, 0 being its first font.
    EXPECT_EQ(result.glyphs[0].face, 0);
    const auto& chain = fonts.DefaultChain();
    const int cjk = int(std::find(chain.begin(), chain.end(), FontLibrary::SYSTEM_CJK_FONT) - chain.begin());
    for (int i : {1, 2}) {
        const LaidGlyph& g = result.glyphs[i];
        EXPECT_EQ(g.face, cjk) << "character " << i;
        // An ideograph at 24 px is most of an em square; a missing-glyph box would be thinner.
        EXPECT_GT(g.rect.width, 15.0f);
        EXPECT_GT(g.rect.height, 15.0f);
        // uv.x to uv.z spans the glyph's columns in the atlas, so this rules out an empty rect.
        EXPECT_GT(g.uv.z, g.uv.x);
    }
    EXPECT_GT(result.glyphs[1].rect.x, result.glyphs[0].rect.Right() - 1.0f) << "left to right";
}

TEST_F(TextLayoutTest, WrapsAfterSpacesAndBreaksWordsLongerThanTheLine) {
    // One spare pixel lets "aaa bbb" fit whatever the rounding. The space after it hangs past the
    // edge and is left out of the line's width.
    const float width = Width("aaa bbb") + 1.0f;
    layout.Layout("aaa bbb ccc", style, {0, 0, width, 200}, result);
    EXPECT_EQ(LineTexts(result), (std::vector<std::string>{"aaa bbb ", "ccc"}));
    EXPECT_FLOAT_EQ(result.lines[0].width, width - 1.0f) << "the trailing space does not count";

    // With no space to break at, the word is cut wherever the next character would no longer fit.
    const float narrow = Width("abc") + 1.0f;
    layout.Layout("abcdefgh", style, {0, 0, narrow, 200}, result);
    EXPECT_EQ(LineTexts(result), (std::vector<std::string>{"abc", "def", "gh"}));

    // Each line takes a character even if it is too wide, otherwise the wrapping could not
    // advance.
    layout.Layout("abc", style, {0, 0, 1.0f, 200}, result);
    EXPECT_EQ(result.lines.size(), 3u) << "one character per line at least";

    style.wrap = false;
    layout.Layout("aaa bbb ccc", style, {0, 0, width, 200}, result);
    EXPECT_EQ(result.lines.size(), 1u);
}

TEST_F(TextLayoutTest, BreaksBetweenIdeographsButNotBeforeClosingPunctuation) {
    const std::string two = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    const float width = Width(two) + 1.0f;
    // Four ideographs without a space, in room for two, so the break falls between the second and
    // the third.
    layout.Layout(two + "\xE5\xAD\x97\xE4\xBD\x93", style, {0, 0, width, 200}, result);  // 中文字体
    EXPECT_EQ(LineTexts(result), (std::vector<std::string>{two, "\xE5\xAD\x97\xE4\xBD\x93"}));

    // 中文，中文: the full-width comma stays with the ideograph before it.
    layout.Layout(two + "\xEF\xBC\x8C" + two, style, {0, 0, width, 200}, result);
    const auto lines = LineTexts(result);
    ASSERT_GE(lines.size(), 2u);
    // rfind from position 0 can match only at the start, which makes this a starts-with test.
    for (const std::string& line : lines) EXPECT_NE(line.rfind("\xEF\xBC\x8C", 0), 0u) << "a line starts with the comma";
    // 中文 would fit, but the comma would then open the next line. The break moves back by one, so 文
    // goes down together with its comma.
    EXPECT_EQ(lines[0], "\xE4\xB8\xAD");

    // Mixed: Latin words wrap at spaces, and a CJK run may follow a word directly.
    layout.Layout("ab" + two, style, {0, 0, Width("ab") + 1.0f, 200}, result);
    // The break between a Latin word and an ideograph needs no space.
    EXPECT_EQ(LineTexts(result)[0], "ab");
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndLineSpacingSpacesBaselines) {
    layout.Layout("a\nb\n", style, {0, 0, 300, 300}, result);
    // The last newline opens a third, empty line, and the newlines themselves belong to no line.
    EXPECT_EQ(LineTexts(result), (std::vector<std::string>{"a", "b", ""}));
    // y grows upwards, so the first baseline is the greater and the difference is positive.
    const float single = result.lines[0].baseline - result.lines[1].baseline;
    EXPECT_GT(single, 20.0f);
    style.lineSpacing = 2.0f;
    layout.Layout("a\nb", style, {0, 0, 300, 300}, result);
    EXPECT_NEAR(result.lines[0].baseline - result.lines[1].baseline, 2.0f * single, 1.0f);
    // lineSpacing is still 2 here, so Measure has to apply it as well.
    EXPECT_NEAR(result.size.y, layout.Measure("a\nb", style).y, 1e-3f) << "Measure agrees with Layout";
}

struct AlignCase {
    TextAlignX x;
    TextAlignY y;
};

TEST_F(TextLayoutTest, AlignsTheBlockInTheRect) {
    const ScreenRect rect{10, 20, 200, 100};
    // Six of the nine pairings, with every horizontal and every vertical value present at least
    // once.
    const AlignCase cases[] = {
        {TextAlignX::Left, TextAlignY::Top},      {TextAlignX::Centre, TextAlignY::Middle},
        {TextAlignX::Right, TextAlignY::Bottom},  {TextAlignX::Left, TextAlignY::Bottom},
        {TextAlignX::Right, TextAlignY::Top},     {TextAlignX::Centre, TextAlignY::Top},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << int(c.x) << " y " << int(c.y));
        style.alignX = c.x;
        style.alignY = c.y;
        layout.Layout("Hi there", style, rect, result);
        const ScreenRect& b = result.bounds;
        // An empty box could meet some of the alignment checks by accident, so it ends the test.
        ASSERT_GT(b.width, 0.0f);
        if (c.x == TextAlignX::Left) {
            // Placing glyphs on whole pixels can shift an edge by up to half a pixel; the extra
            // 0.01 absorbs float error.
            EXPECT_NEAR(b.Left(), rect.Left(), 0.51f);
        }
        if (c.x == TextAlignX::Centre) {
            EXPECT_NEAR(b.Centre().x, rect.Centre().x, 0.51f);
        }
        if (c.x == TextAlignX::Right) {
            EXPECT_NEAR(b.Right(), rect.Right(), 0.51f);
        }
        if (c.y == TextAlignY::Top) {
            EXPECT_NEAR(b.Top(), rect.Top(), 0.51f);
        }
        if (c.y == TextAlignY::Middle) {
            EXPECT_NEAR(b.Centre().y, rect.Centre().y, 0.51f);
        }
        if (c.y == TextAlignY::Bottom) {
            EXPECT_NEAR(b.Bottom(), rect.Bottom(), 0.51f);
        }
        for (const LaidGlyph& g : result.glyphs) {
            // Ink stays inside the line box give or take a bearing.
            EXPECT_GE(g.rect.Left(), b.Left() - 2.0f);
            EXPECT_LE(g.rect.Right(), b.Right() + 2.0f);
            EXPECT_GE(g.rect.Bottom(), b.Bottom() - 1.0f);
            EXPECT_LE(g.rect.Top(), b.Top() + 1.0f);
            // The cast to int and back changes any value that has a fraction.
            EXPECT_EQ(g.rect.x, float(int(g.rect.x))) << "whole pixels keep glyphs sharp";
            EXPECT_EQ(g.rect.y, float(int(g.rect.y)));
        }
    }
}

TEST_F(TextLayoutTest, ColoursGlyphsByTheirTagsAndDrawsBrokenTagsAsText) {
    style.colour = {1, 1, 1, 1};
    layout.Layout("a<color=#FF0000>b</color>c", style, {0, 0, 500, 100}, result);
    // The tags leave the text, so three characters remain, and the style's colour returns after
    // the closing tag.
    ASSERT_EQ(result.glyphs.size(), 3u);
    EXPECT_EQ(result.glyphs[0].colour, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(result.glyphs[1].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(result.glyphs[1].codePoint, U'b');
    EXPECT_EQ(result.glyphs[2].colour, glm::vec4(1, 1, 1, 1));

    // Neither tag is accepted: the colour has four digits and the closing tag is spelt
    // differently. The string has no spaces, which draw nothing, so glyphs and characters can be
    // counted against each other.
    layout.Layout("<color=#FF00>x</colour>", style, {0, 0, 500, 100}, result);
    EXPECT_EQ(Utf8::Encode(result.text), "<color=#FF00>x</colour>");
    EXPECT_EQ(result.glyphs.size(), result.text.size()) << "every character of the broken tags shows";

    layout.Layout("ok\xFF\xC3", style, {0, 0, 500, 100}, result);
    // FF cannot occur in UTF-8 and C3 lacks the byte that should follow it, so each becomes one
    // replacement character.
    EXPECT_EQ(result.text, (std::u32string{U'o', U'k', Utf8::REPLACEMENT, Utf8::REPLACEMENT}));
}

TEST_F(TextLayoutTest, OutlinesComeFirstAndSurroundTheirGlyphs) {
    style.outline = 2;
    style.colour = {1, 1, 1, 0.5f};
    layout.Layout("Ab\xE4\xB8\xAD", style, {0, 0, 500, 100}, result);
    // Three characters give three rings and then three fills in the same order, so ring i belongs
    // to fill i + 3. With all rings first in the list, none is painted over a neighbour's fill.
    ASSERT_EQ(result.glyphs.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const LaidGlyph& outline = result.glyphs[i];
        const LaidGlyph& fill = result.glyphs[i + 3];
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        EXPECT_TRUE(outline.outline);
        EXPECT_FALSE(fill.outline);
        EXPECT_EQ(outline.codePoint, fill.codePoint);
        EXPECT_FLOAT_EQ(outline.colour.a, 0.5f) << "the text's alpha fades its outline";
        // The ring reaches about the outline width past the glyph on every side.
        EXPECT_NEAR(fill.rect.Left() - outline.rect.Left(), 2.0f, 1.01f);
        EXPECT_NEAR(outline.rect.Right() - fill.rect.Right(), 2.0f, 1.01f);
        EXPECT_NEAR(fill.rect.Bottom() - outline.rect.Bottom(), 2.0f, 1.01f);
        EXPECT_NEAR(outline.rect.Top() - fill.rect.Top(), 2.0f, 1.01f);
    }
}

TEST_F(TextLayoutTest, NamedFontsFallBackToTheDefaultChain) {
    style.font = "Fonts/NoSuchFont";
    // A font that cannot be found is no failure; the default chain supplies the glyph.
    EXPECT_TRUE(layout.Layout("x", style, {0, 0, 100, 100}, result));
    EXPECT_EQ(result.glyphs.size(), 1u);
    style.font = FontLibrary::SYSTEM_CJK_FONT;  // an absolute file goes first in the chain
    layout.Layout("A", style, {0, 0, 100, 100}, result);
    ASSERT_EQ(result.glyphs.size(), 1u);
    FontSet* set = fonts.Get(FontLibrary::SYSTEM_CJK_FONT, style.pixelSize);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Primary().File(), FontLibrary::SYSTEM_CJK_FONT);
}

TEST_F(TextLayoutTest, AnyBytesLayOutIntoLinesThatCoverTheText) {
    // Markup fragments, broken UTF-8, CJK, spaces and newlines in random order and widths.
    const std::string pieces[] = {"<color=#FF0000>", "</color>", "<color=", "#", ">", "<", "\xE4\xB8\xAD", "\xE4\xB8",
                                  "\xFF", "\x80", " ", "\n", "\t", "word", "\xEF\xBC\x8C", "\0"};
    // The fixed seed gives the same texts on every run, so a failing round can be repeated. The
    // unsigned arithmetic wraps around, which is well defined.
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // From 0 to 23 pieces, so the text can be empty, and the width below runs from 0 to 119
        // pixels.
        const int count = int(next() % 24);
        for (int i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
        const float width = float(next() % 120);
        SCOPED_TRACE(testing::Message() << "round " << round << " width " << width);
        // Must succeed for any text and width, and must give at least one line even when there is
        // nothing to show.
        ASSERT_TRUE(layout.Layout(text, style, {0, 0, width, 100}, result));
        ASSERT_FALSE(result.lines.empty());
        // Walks the decoded text, in which accepted tags are gone. For "a\nb" the lines are 0 to 1
        // and 2 to 3: the step over the newline moves at from 1 to 2, and it ends at the size, 3.
        // A gap, an overlap or a lost character breaks the chain.
        std::size_t at = 0;
        for (const TextLine& line : result.lines) {
            ASSERT_EQ(line.begin, at);
            ASSERT_LE(line.end, result.text.size());
            at = line.end;
            // The bound is tested first because at may already equal the size.
            if (at < result.text.size() && result.text[at] == U'\n') ++at;  // the break itself
        }
        EXPECT_EQ(at, result.text.size());
    }
}

TEST(FontLibraryFiles, ShippedFontsComeBeforeTheSystemOnes) {
    const testsupport::TempDir dir;
    const std::string root = dir.Dir();
    std::filesystem::create_directories(root + "/Fonts");
    // A real font under another name, so the result must come from scanning the directory.
    std::filesystem::copy_file(FontLibrary::SYSTEM_LATIN_FONT, root + "/Fonts/Ui.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    { std::ofstream(root + "/Fonts/readme.txt") << "not a font"; }
    const auto files = FontLibrary::DefaultFiles(root);
    // The copied font plus the three system ones; readme.txt in the same directory is not taken.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], root + "/Fonts/Ui.ttf");
    EXPECT_EQ(files[1], FontLibrary::SYSTEM_UI_FONT);
    EXPECT_EQ(files[2], FontLibrary::SYSTEM_LATIN_FONT);
    EXPECT_EQ(files[3], FontLibrary::SYSTEM_CJK_FONT);
}

// What a face gives for one character, to set faces that share their file beside faces that
// have it to themselves.
struct FaceOutput {
    int ascent = 0, descent = 0, lineSkip = 0, kerning = 0;
    GlyphMetrics metrics;
    GlyphBitmap bitmap;
};

// Asks one face for everything compared below. Called on faces of different sizes in turn, it
// shows whether a face sharing a file still answers for its own size and outline.
FaceOutput Output(FontFace& face, char32_t codePoint) {
    FaceOutput out;
    out.ascent = face.Ascent();
    out.descent = face.Descent();
    out.lineSkip = face.LineSkip();
    // Two pairs added up, one with a Latin and one with a CJK left-hand character.
    out.kerning = face.Kerning(U'A', codePoint) + face.Kerning(U'\u4E2D', codePoint);
    out.metrics = face.Metrics(codePoint);
    EXPECT_TRUE(face.Rasterise(codePoint, out.bitmap));
    return out;
}

TEST(FontFiles, SizesAndOutlinesOfOneFileShareItAndDrawAsIfEachHadItsOwn) {
    const std::vector<std::string> chain = {FontLibrary::SYSTEM_UI_FONT, FontLibrary::SYSTEM_CJK_FONT};
    struct Case {
        int size;
        int outline;
    };
    // The order matters, as widths is indexed by it below: 2 and 0 are 24 px with and without an
    // outline, 3 and 4 are 13 px with and without one.
    const Case cases[] = {{24, 0}, {48, 0}, {24, 2}, {13, 1}, {13, 0}};
    FontLibrary shared;
    ASSERT_TRUE(shared.Ready());
    shared.SetDefaultFiles(chain);
    std::vector<FontSet*> sets;
    for (const Case& c : cases) {
        // The empty name asks for the default chain. The returned pointers belong to the library
        // and are not freed here.
        sets.push_back(shared.Get("", c.size, c.outline));
        ASSERT_NE(sets.back(), nullptr);
    }
    EXPECT_EQ(shared.OpenFileCount(), 1) << "the CJK face opens only when a character needs it";
    // Character by character across the sizes, so each call finds the file at another size.
    for (char32_t codePoint : {U'V', U'g', U'\u4E2D', U'W'}) {
        std::vector<int> widths;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uint32_t(codePoint) << std::dec << " at "
                                            << cases[i].size << " px, outline " << cases[i].outline);
            FontSet& set = *sets[i];
            // Pick chooses the face in the chain that has the character, and Face returns it,
            // opening its file if need be.
            const FaceOutput got = Output(set.Face(set.Pick(codePoint)), codePoint);
            // A second library, made anew for each combination, opens the file for this size alone
            // and so gives the reference output.
            FontLibrary alone;
            alone.SetDefaultFiles(chain);
            FontSet& own = *alone.Get("", cases[i].size, cases[i].outline);
            const FaceOutput want = Output(own.Face(own.Pick(codePoint)), codePoint);
            EXPECT_EQ(got.ascent, want.ascent);
            EXPECT_EQ(got.descent, want.descent);
            EXPECT_EQ(got.lineSkip, want.lineSkip);
            EXPECT_EQ(got.kerning, want.kerning);
            EXPECT_EQ(got.metrics.advance, want.metrics.advance);
            EXPECT_EQ(got.metrics.maxY, want.metrics.maxY);
            EXPECT_EQ(got.bitmap.width, want.bitmap.width);
            EXPECT_EQ(got.bitmap.height, want.bitmap.height);
            EXPECT_EQ(got.bitmap.left, want.bitmap.left);
            EXPECT_EQ(got.bitmap.top, want.bitmap.top);
            // Comparing inside EXPECT_TRUE keeps the pixel data out of the failure message.
            EXPECT_TRUE(got.bitmap.coverage == want.bitmap.coverage);
            // Two empty bitmaps would also be equal, so the glyph must have a width.
            EXPECT_GT(got.bitmap.width, 0);
            widths.push_back(got.bitmap.width);
        }
        // An outline's ring is wider than the glyph it surrounds by about twice its width.
        EXPECT_NEAR(widths[2] - widths[0], 4, 1);
        // A ring of 1 px adds one pixel on each side, hence 2, as the 2 px ring above adds 4.
        EXPECT_NEAR(widths[3] - widths[4], 2, 1);
    }
    // The ideograph has opened the CJK file by now: five sets, two files.
    EXPECT_EQ(shared.OpenFileCount(), 2);
    // Sizes grow with the size asked for: the file is not stuck at one of them.
    EXPECT_GT(sets[1]->Primary().Metrics(U'W').advance, sets[0]->Primary().Metrics(U'W').advance * 3 / 2);
    // Setting the files again drops the faces, so the pointers in sets must not be used from here
    // on.
    shared.SetDefaultFiles(chain);
    EXPECT_EQ(shared.OpenFileCount(), 0) << "the files close with the last face that used them";
}

// Heap bytes in use now, as the allocator counts them.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Faces of one file at many sizes (and outlines) cost a fraction of the file each: what SDL_ttf
// keeps per opened font (FreeType face, shaping font, glyph cache) is there once, and the
// glyphs it renders are not kept twice.
TEST(FontFiles, MoreSizesOfAFileCostAFractionOfOpeningIt) {
    // Includes the first size, so SIZES - 1 of them are extra.
    constexpr int SIZES = 12;
    const std::u32string text = U"The quick brown fox jumps over the lazy dog 0123456789";
    // The bitmaps are thrown away; drawing makes each face do the work whose memory is being
    // measured.
    const auto drawAll = [&](FontFace& face) {
        GlyphBitmap bitmap;
        for (char32_t c : text) face.Rasterise(c, bitmap);
    };
    {
        // Tries whether the counter moves at all. An allocator that replaces the C library's
        // leaves it unchanged, and the sizes below would then mean nothing.
        const std::size_t empty = HeapInUse();
        // Held in a volatile so the compiler cannot leave the allocation out.
        void* volatile probe = std::malloc(4096);
        // Read before the free, which could bring the count back to where it was.
        const bool counted = HeapInUse() != empty;
        std::free(probe);
        if (!counted) GTEST_SKIP() << "the allocator in use (a sanitizer's) does not report its heap";
    }
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Ready());
    fonts.SetDefaultFiles({FontLibrary::SYSTEM_UI_FONT});
    // Taken after the library is set up, so first covers opening the file and drawing at one size,
    // without the library's own start-up cost.
    const std::size_t before = HeapInUse();
    drawAll(fonts.Get("", 20)->Primary());
    const std::size_t first = HeapInUse() - before;
    // Sizes 23, 26 and so on up to 53, with outlines going round 1, 2, 0, so no combination
    // repeats and each needs a face of its own.
    for (int i = 1; i < SIZES; ++i) drawAll(fonts.Get("", 20 + 3 * i, i % 3)->Primary());
    // The sum over the eleven later sizes. The last check divides it by SIZES - 1, and that
    // average has to stay below an eighth of what the first size took.
    const std::size_t more = HeapInUse() - before - first;
    EXPECT_EQ(fonts.OpenFileCount(), 1);
    // A font opened again per size cost about as much as the first; keeping SDL_ttf's copy of
    // the rendered glyphs cost nearly three times what a size costs without it.
    EXPECT_LT(more / (SIZES - 1), first / 8) << "first size " << first << " bytes, " << SIZES - 1 << " more " << more;
}

}  // namespace
}  // namespace engine
