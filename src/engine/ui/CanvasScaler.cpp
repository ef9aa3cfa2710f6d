/*
 * Turns a screen size into the number of pixels per canvas unit. ComputeScaleFactor returns the
 * fixed factor in ConstantPixelSize mode and otherwise passes the stored reference, match mode and
 * match value to the static functions, which hold no state. The setters keep those values in
 * range, and Deserialize goes through them so loaded data obeys the same limits.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    // A zero reference would divide by zero in every layout; keep the last good one.
    if (resolution.x <= 0.0f || resolution.y <= 0.0f) return;
    m_reference = resolution;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { m_match = std::clamp(match, 0.0f, 1.0f); }

// The floor of 0.01 keeps the factor positive, so sizes can be divided by it.
void CanvasScaler::SetScaleFactor(float factor) { m_scaleFactor = std::max(factor, 0.01f); }

float CanvasScaler::ScaleWithScreenSize(glm::vec2 screenSize, glm::vec2 reference, float match) {
    // Log2 needs positive ratios, so an empty screen or reference gives a neutral factor of 1.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // For a 2160x1920 screen, a 1080x1920 reference and match 0.5, the logs are 1 and 0, the blend
    // is 0.5 and the factor is about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::ScaleWithScreenSize(glm::vec2 screenSize, glm::vec2 reference, ScreenMatchMode mode,
                                        float match) {
    if (mode == ScreenMatchMode::MatchWidthOrHeight) return ScaleWithScreenSize(screenSize, reference, match);
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float byWidth = screenSize.x / reference.x;
    const float byHeight = screenSize.y / reference.y;
    // A 1920x1080 screen with a 1080x1920 reference gives ratios of about 1.78 and 0.56: Expand
    // takes 0.56, Shrink 1.78.
    return mode == ScreenMatchMode::Expand ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    if (m_mode == CanvasScaleMode::ConstantPixelSize) return m_scaleFactor;
    return ScaleWithScreenSize(screenSize, m_reference, m_screenMatch, m_match);
}

void CanvasScaler::Deserialize(const PropertyReader& reader) {
    const std::string mode = reader.GetString("uiScaleMode", "");
    if (mode == "ScaleWithScreenSize")
        m_mode = CanvasScaleMode::ScaleWithScreenSize;
    else if (mode == "ConstantPixelSize")
        m_mode = CanvasScaleMode::ConstantPixelSize;
    else if (!mode.empty())
        Log::Warning(reader.Context() + ": unknown uiScaleMode \"" + mode + "\"");
    const std::string match = reader.GetString("screenMatchMode", "");
    if (match == "MatchWidthOrHeight")
        m_screenMatch = ScreenMatchMode::MatchWidthOrHeight;
    else if (match == "Expand")
        m_screenMatch = ScreenMatchMode::Expand;
    else if (match == "Shrink")
        m_screenMatch = ScreenMatchMode::Shrink;
    else if (!match.empty())
        Log::Warning(reader.Context() + ": unknown screenMatchMode \"" + match + "\"");
    // A missing key passes the current value back in and so changes nothing.
    SetReferenceResolution(reader.GetVec2("referenceResolution", m_reference));
    SetMatchWidthOrHeight(reader.GetFloat("matchWidthOrHeight", m_match));
    SetScaleFactor(reader.GetFloat("scaleFactor", m_scaleFactor));
}

}  // namespace engine
