/*
 * Draws a label and keeps its laid-out glyphs between frames. StyleAt converts the canvas-unit
 * settings into a pixel style, used both for measuring at scale 1 and for drawing at the screen's
 * scale. OnDraw compares text, style and rect size with those behind the kept layout, then reuses,
 * shifts or rebuilds it. The setters therefore need no dirty flag: a changed setting shows up as a
 * differing style or text at the next draw.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/i18n/Tr.h"
#include "engine/render2d/FontLibrary.h"
#include "engine/render2d/Painter2D.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/PropertyReader.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr std::pair<const char*, TextAnchor> kAnchorNames[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Decides whether a kept layout may be reused, so a field added to TextStyle must be compared here
// too, or changing it would leave the old look on screen. Colour counts as well: a fading label is
// laid out again as its alpha changes.
bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.pixelSize == b.pixelSize && a.colour == b.colour && a.alignX == b.alignX &&
           a.alignY == b.alignY && a.lineSpacing == b.lineSpacing && a.wrap == b.wrap && a.richText == b.richText &&
           a.outline == b.outline && a.outlineColour == b.outlineColour;
}

// Glyphs, lines and bounds must move together, since lastLayout() hands them out for placing
// carets and selections.
void Offset(TextLayoutResult& layout, glm::vec2 d) {
    for (LaidGlyph& g : layout.glyphs) {
        g.rect.x += d.x;
        g.rect.y += d.y;
    }
    for (TextLine& line : layout.lines) {
        line.x += d.x;
        line.baseline += d.y;
    }
    layout.bounds.x += d.x;
    layout.bounds.y += d.y;
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::SetFontSize(int size) {
    m_fontSize = std::clamp(size, FontLibrary::MIN_PIXEL_SIZE, FontLibrary::MAX_PIXEL_SIZE);
}

TextStyle Text::StyleAt(float pixelScale, float groupAlpha) const {
    TextStyle style;
    style.font = m_font;
    // Size 24 at 1.5 pixels per unit asks for 36 pixels. The clamp is repeated after scaling
    // because a valid font size can leave the permitted range once multiplied.
    style.pixelSize = std::clamp(static_cast<int>(std::lround(float(m_fontSize) * pixelScale)),
                                 FontLibrary::MIN_PIXEL_SIZE, FontLibrary::MAX_PIXEL_SIZE);
    style.colour = DrawColor(groupAlpha);
    // TextAnchor runs row by row, three to a row: MiddleRight is 5, giving column 5 % 3 = 2 and
    // row 5 / 3 = 1. Reordering that enum, or the two alignment enums cast to here, breaks this.
    const int anchor = static_cast<int>(m_alignment);
    style.alignX = static_cast<TextAlignX>(anchor % 3);
    style.alignY = static_cast<TextAlignY>(anchor / 3);
    style.lineSpacing = m_lineSpacing;
    style.wrap = m_wrap;
    style.richText = m_richText;
    if (m_outlineDistance > 0.0f) {
        // A thin outline rounds up to one pixel instead of vanishing: 0.3 units at scale 1 would
        // round to 0.
        style.outline = std::max(1, static_cast<int>(std::lround(m_outlineDistance * pixelScale)));
        style.outlineColour = m_outlineColor;
        // Lets the outline fade with the text, group alpha included.
        style.outlineColour.a *= style.colour.a;
    }
    return style;
}

// Measured with wrap width 0, so the rect's present width has no influence. Without a renderer the
// result is 0.
float Text::preferredWidth() const {
    Renderer2D* r = Renderer2D::Current();
    if (!r) return 0.0f;
    return r->Text().Measure(m_text, StyleAt(1.0f), 0.0f).x;
}

float Text::preferredHeight() const {
    Renderer2D* r = Renderer2D::Current();
    if (!r) return 0.0f;
    const RectTransform* rt = rectTransform();
    // The height depends on the rect's current width when wrapping, so the width has to be settled
    // before this is asked.
    const float wrapWidth = (m_wrap && rt) ? rt->rect().width : 0.0f;
    return r->Text().Measure(m_text, StyleAt(1.0f), wrapWidth).y;
}

void Text::OnDraw(Painter2D& painter, const GraphicDrawContext& context) {
    if (m_text.empty()) return;
    Renderer2D* renderer = Renderer2D::Current();
    if (!renderer) return;
    TextLayout& layout = renderer->Text();
    const TextStyle style = StyleAt(context.pixelScale, context.alpha);
    const ScreenRect& rect = context.rect;
    // Position is left out on purpose: a label that only moved can shift its old glyphs. The
    // layout engine must also still accept the result as current.
    const bool reusable = m_layoutValid && m_layoutText == m_text && SameStyle(m_layoutStyle, style) &&
                          m_layoutRect.width == rect.width && m_layoutRect.height == rect.height &&
                          layout.IsCurrent(m_layout);
    if (reusable) {
        // Whole pixels only: the layout put every pen on a pixel, and a fractional move would
        // blur the glyphs.
        const glm::vec2 move{std::round(rect.x - m_layoutRect.x), std::round(rect.y - m_layoutRect.y)};
        if (move != glm::vec2(0.0f)) {
            Offset(m_layout, move);
            // Advances by the whole-pixel move, not to the rect's exact position, so the remainder
            // carries over. Sliding 0.4 pixels a frame from 10, the label stays at 10 for 10.4 and
            // moves to 11 at 10.8; storing 10.4 would lose that progress each frame.
            m_layoutRect.x += move.x;
            m_layoutRect.y += move.y;
        }
    } else {
        // A failed layout leaves the flag false, so the next draw tries again.
        m_layoutValid = layout.Layout(m_text, style, rect, m_layout);
        m_layoutText = m_text;
        m_layoutStyle = style;
        m_layoutRect = rect;
        if (!m_layoutValid) return;
    }
    painter.DrawLayout(m_layout);
}

// Matches the exact spelling. An unknown name leaves `out` untouched, which lets Deserialize keep
// the current alignment.
bool Text::ParseAnchor(const std::string& name, TextAnchor& out) {
    for (const auto& [n, a] : kAnchorNames)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

void Text::Deserialize(const PropertyReader& reader) {
    Graphic::Deserialize(reader);
    // A template's text is the message id: translated once here, as it is read; code that sets
    // a text later translates its own, and copies of a built object take the text as it is.
    if (reader.Has("text")) m_text = Tr(reader.GetString("text"));
    m_font = reader.GetString("font", m_font);
    // Goes through the setter so that a size from the data is clamped too.
    SetFontSize(reader.GetInt("fontSize", m_fontSize));
    if (reader.Has("alignment")) {
        const std::string name = reader.GetString("alignment");
        if (!ParseAnchor(name, m_alignment)) Log::Warning(reader.Context() + ": unknown alignment \"" + name + "\"");
    }
    m_wrap = reader.GetBool("wrap", m_wrap);
    // Read after "wrap", so it wins when both are present; an unknown value keeps what "wrap"
    // gave.
    if (reader.Has("horizontalOverflow")) {
        const std::string overflow = reader.GetString("horizontalOverflow");
        if (overflow == "Wrap")
            m_wrap = true;
        else if (overflow == "Overflow")
            m_wrap = false;
        else
            Log::Warning(reader.Context() + ": unknown horizontalOverflow \"" + overflow + "\"");
    }
    m_lineSpacing = reader.GetFloat("lineSpacing", m_lineSpacing);
    m_richText = reader.GetBool("richText", m_richText);
    m_outlineColor = reader.GetColor("outlineColor", m_outlineColor);
    m_outlineDistance = reader.GetFloat("outlineDistance", m_outlineDistance);
}

}  // namespace engine
