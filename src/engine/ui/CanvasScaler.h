#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// MatchWidthOrHeight blends the two ratios by `matchWidthOrHeight`; Expand takes the smaller, so
// the whole reference layout shows in any window (a portrait layout in a wide window keeps its
// height and gains room at the sides); Shrink takes the larger, filling the window and cutting the
// reference layout's overflow.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// How big a canvas unit is on the screen. With ScaleWithScreenSize a layout made for the
// reference resolution fits any window: the factor blends the width and height ratios in log2
// space (match 0 follows the width, 1 the height, 0.5 their geometric mean), so a layout keeps its
// proportions whichever way the window is stretched. The canvas's rect is then the screen size
// divided by the factor.
class CanvasScaler final : public Component {
public:
    static constexpr glm::vec2 DEFAULT_REFERENCE{1080.0f, 1920.0f};

    CanvasScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(CanvasScaleMode mode) { m_mode = mode; }
    glm::vec2 referenceResolution() const { return m_reference; }
    void SetReferenceResolution(glm::vec2 resolution);
    ScreenMatchMode screenMatchMode() const { return m_screenMatch; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_screenMatch = mode; }
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    // ConstantPixelSize only.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);

    // Pixels per canvas unit on a screen of this many pixels.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
    static float ScaleWithScreenSize(glm::vec2 screenSize, glm::vec2 reference, float match);
    static float ScaleWithScreenSize(glm::vec2 screenSize, glm::vec2 reference, ScreenMatchMode mode, float match);

    std::string TypeName() const override { return "CanvasScaler"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    CanvasScaleMode m_mode = CanvasScaleMode::ScaleWithScreenSize;
    ScreenMatchMode m_screenMatch = ScreenMatchMode::MatchWidthOrHeight;
    glm::vec2 m_reference = DEFAULT_REFERENCE;
    float m_match = 0.0f;
    float m_scaleFactor = 1.0f;
};

}  // namespace engine
