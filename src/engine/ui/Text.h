#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render2d/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A label laid out by the 2D layer: font ("" for the default chain, "Fonts/Title"), size in canvas
// units (rasterised at the size it has on the screen, so it stays sharp at any scale), alignment
// in the rect, wrapping at the rect's width (or one long line when wrap is off), line spacing,
// an outline, and the colour tags ("<color=#FF4040>red</color>") when richText is on. Text may
// overflow its rect; a Mask above clips it.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& font() const { return m_font; }
    void SetFont(std::string font) { m_font = std::move(font); }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    bool richText() const { return m_richText; }
    void SetRichText(bool rich) { m_richText = rich; }
    glm::vec4 outlineColor() const { return m_outlineColor; }
    void SetOutlineColor(glm::vec4 colour) { m_outlineColor = colour; }
    // Canvas units; 0 for no outline.
    float outlineDistance() const { return m_outlineDistance; }
    void SetOutlineDistance(float distance) { m_outlineDistance = distance; }

    // The size the text needs in canvas units: the widest line (unwrapped) and the height of the
    // lines wrapped at the rect's width when wrap is on.
    float preferredWidth() const;
    float preferredHeight() const;

    // The last layout drawn, in screen pixels (empty before the first draw); for widgets that
    // place a caret or a selection over the characters.
    const TextLayoutResult& lastLayout() const { return m_layout; }

    // The style the text is drawn with at `pixelScale` pixels per canvas unit.
    TextStyle StyleAt(float pixelScale, float groupAlpha = 1.0f) const;

    void OnDraw(Painter2D& painter, const GraphicDrawContext& context) override;

    std::string TypeName() const override { return "Text"; }
    void Deserialize(const PropertyReader& reader) override;

    static bool ParseAnchor(const std::string& name, TextAnchor& out);

private:
    std::string m_text;
    std::string m_font;
    int m_fontSize = 24;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    glm::vec4 m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineDistance = 0.0f;

    // Kept layout: laid out again only when what it was made from changes; a move only offsets it.
    TextLayoutResult m_layout;
    std::string m_layoutText;
    TextStyle m_layoutStyle;
    ScreenRect m_layoutRect;
    bool m_layoutValid = false;
};

}  // namespace engine
