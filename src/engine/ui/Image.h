#pragma once

#include <memory>
#include <string>

#include "engine/render2d/FillGeometry.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// Simple stretches the sprite over the rect; Sliced keeps the sprite's nine-slice border at its
// size (one sprite pixel is one canvas unit) and stretches the rest; Tiled draws as Sliced; Filled
// shows fillAmount of the sprite by fillMethod from fillOrigin (see FillSettings).
enum class ImageType { Simple, Sliced, Tiled, Filled };

// A picture or a plain colour rectangle (no sprite). Sprites come from code or from a path:
// "Pictures/UI/panel" names a picture (with its optional ".sprite.json"), "Atlas/ui#button" the
// sprite "button" of the atlas "Atlas/ui" (see SpriteLookup).
class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // Loads by path; false (logged, sprite cleared) when the path names nothing.
    bool SetSprite(const std::string& path);

    ImageType type() const { return m_type; }
    void SetType(ImageType type) { m_type = type; }
    FillMethod fillMethod() const { return m_fill.method; }
    void SetFillMethod(FillMethod method) { m_fill.method = method; }
    int fillOrigin() const { return m_fill.origin; }
    void SetFillOrigin(int origin) { m_fill.origin = origin; }
    float fillAmount() const { return m_fill.amount; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return m_fill.clockwise; }
    void SetFillClockwise(bool clockwise) { m_fill.clockwise = clockwise; }
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill) { m_fillCenter = fill; }
    // Simple and Filled: the picture keeps its proportions, fitted inside the rect.
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();

    void OnDraw(Painter2D& painter, const GraphicDrawContext& context) override;

    std::string TypeName() const override { return "Image"; }
    void Deserialize(const PropertyReader& reader) override;

    // Parsers of the template names ("Sliced", "Radial360"); false for an unknown name.
    static bool ParseType(const std::string& name, ImageType& out);
    static bool ParseFillMethod(const std::string& name, FillMethod& out);

private:
    std::shared_ptr<Sprite> m_sprite;
    ImageType m_type = ImageType::Simple;
    FillSettings m_fill{FillMethod::Radial360, 0, 1.0f, true};
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
};

}  // namespace engine
