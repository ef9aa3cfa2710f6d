/*
 * Draws a sprite, or a plain area without one, in the manner its type asks for, and reads those
 * settings from properties. OnDraw combines the colour from Graphic with the group's alpha, fits
 * the rectangle if the aspect is to be kept, and hands over to the painter. Sprite pixels are
 * converted to canvas units in one place, which both the native size and the border scale use.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render2d/Painter2D.h"
#include "engine/res/PropertyReader.h"
#include "engine/res/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLookup.h"

namespace engine {

namespace {

// Canvas units per sprite pixel: a sprite made at 100 pixels per unit maps one pixel to one
// unit, as the reference layout is drawn.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// A sprite at 50 pixels per unit gives 100 / 50 = 2 canvas units per pixel. A density of zero or
// less falls back to 1 instead of dividing by it.
float UnitsPerPixel(const Sprite& sprite) {
    return sprite.pixelsPerUnit() > 0.0f ? REFERENCE_PIXELS_PER_UNIT / sprite.pixelsPerUnit() : 1.0f;
}

// Shrinks one side so the sprite's proportions hold, and shares the spare room out by the pivot. A
// 200 x 100 sprite in a 100 x 100 rect has aspect 2 against 1, so the height becomes 50 and, with
// pivot 0.5, y moves by 25. Empty sizes return the rect unchanged, as they have no aspect.
ScreenRect FitAspect(const ScreenRect& rect, glm::vec2 spriteSize, glm::vec2 pivot) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    const float rectAspect = rect.width / rect.height;
    ScreenRect out = rect;
    if (spriteAspect > rectAspect) {
        out.height = rect.width / spriteAspect;
        out.y += (rect.height - out.height) * pivot.y;
    } else {
        out.width = rect.height * spriteAspect;
        out.x += (rect.width - out.width) * pivot.x;
    }
    return out;
}

}  // namespace

bool Image::SetSprite(const std::string& path) {
    // A failed load leaves the image without a sprite; the former one is not kept.
    m_sprite = SpriteLookup::Load(path);
    return m_sprite != nullptr;
}

void Image::SetFillAmount(float amount) { m_fill.amount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!m_sprite || !rt) return;
    const glm::vec4 r = m_sprite->rect();
    const float k = UnitsPerPixel(*m_sprite);
    // The anchors are brought together first, so that the size set next does not come on top of a
    // stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({r.z * k, r.w * k});
}

void Image::OnDraw(Painter2D& painter, const GraphicDrawContext& context) {
    const glm::vec4 colour = DrawColor(context.alpha);
    // A clear image is there to take the pointer (a panel's hit area over a background drawn
    // by other means): its pixels would change nothing, and a software rasteriser pays for each.
    if (colour.a <= 0.0f) return;
    const Sprite* sprite = m_sprite.get();
    ScreenRect rect = context.rect;
    // Sliced and tiled images ignore preserveAspect and fill the whole rect.
    if (m_preserveAspect && sprite && (m_type == ImageType::Simple || m_type == ImageType::Filled))
        rect = FitAspect(rect, {sprite->rect().z, sprite->rect().w}, context.pivot);
    switch (m_type) {
    case ImageType::Simple:
        painter.DrawSprite(sprite, rect, colour);
        break;
    case ImageType::Sliced:
    case ImageType::Tiled: {
        // Screen pixels per sprite pixel for the borders: a pixelScale of 1.5 and a sprite at 50
        // pixels per unit give 1.5 * 2 = 3.
        const float borderScale = context.pixelScale * (sprite ? UnitsPerPixel(*sprite) : 1.0f);
        painter.DrawSliced(sprite, rect, colour, borderScale, m_fillCenter);
        break;
    }
    case ImageType::Filled:
        painter.DrawFilled(sprite, rect, colour, m_fill);
        break;
    }
}

// Names must match exactly, including case. On failure `out` is left alone, which lets Deserialize
// warn and keep the current type.
bool Image::ParseType(const std::string& name, ImageType& out) {
    static const std::pair<const char*, ImageType> kNames[] = {
        {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
        {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}};
    for (const auto& [n, t] : kNames)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

bool Image::ParseFillMethod(const std::string& name, FillMethod& out) {
    static const std::pair<const char*, FillMethod> kNames[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
        {"Radial90", FillMethod::Radial90},     {"Radial180", FillMethod::Radial180},
        {"Radial360", FillMethod::Radial360}};
    for (const auto& [n, m] : kNames)
        if (name == n) {
            out = m;
            return true;
        }
    return false;
}

// Settings that are absent keep their present values, since each one is passed as its own default.
void Image::Deserialize(const PropertyReader& reader) {
    Graphic::Deserialize(reader);
    const std::string sprite = reader.GetString("sprite", "");
    if (!sprite.empty()) SetSprite(sprite);
    if (reader.Has("type")) {
        const std::string name = reader.GetString("type");
        if (!ParseType(name, m_type)) Log::Warning(reader.Context() + ": unknown image type \"" + name + "\"");
    }
    if (reader.Has("fillMethod")) {
        const std::string name = reader.GetString("fillMethod");
        if (!ParseFillMethod(name, m_fill.method))
            Log::Warning(reader.Context() + ": unknown fillMethod \"" + name + "\"");
    }
    m_fill.origin = reader.GetInt("fillOrigin", m_fill.origin);
    SetFillAmount(reader.GetFloat("fillAmount", m_fill.amount));
    m_fill.clockwise = reader.GetBool("fillClockwise", m_fill.clockwise);
    m_fillCenter = reader.GetBool("fillCenter", m_fillCenter);
    m_preserveAspect = reader.GetBool("preserveAspect", m_preserveAspect);
    // Comes after the sprite is loaded, because SetNativeSize does nothing without one.
    if (reader.GetBool("nativeSize", false)) SetNativeSize();
}

}  // namespace engine
