/*
 * Maps a value range onto a track and back. Pointer input goes through UpdateDrag, which turns a
 * screen point into a 0 to 1 position, and then through SetNormalizedValue to Set, where the value
 * is clamped, stored, shown and announced. UpdateVisuals goes the other way, from the value to the
 * anchors of the fill and handle. Both directions share axis() and reversed(), so the four slider
 * directions need no code of their own.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/res/PropertyReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiReference.h"

namespace engine {

void Slider::SetMinValue(float value) {
    m_minValue = value;
    Set(m_value, true);
    // Needed even after Set: a value that stays the same returns early there, yet its place on the
    // track moves with the range. With value 5, going from 0..10 to 0..20 shifts it from 0.5 to
    // 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    m_maxValue = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (m_maxValue == m_minValue) return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

// Sorting the ends keeps std::clamp valid when minValue is above maxValue, as its lower bound must
// not exceed the upper one.
float Slider::ClampValue(float value) const {
    float v = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

// Listeners run last, so they see the stored value and updated visuals. An unchanged value is not
// announced, which also ends a loop of two sliders setting each other to the same value.
void Slider::Set(float value, bool notify) {
    const float v = ClampValue(value);
    if (v == m_value) return;
    m_value = v;
    UpdateVisuals();
    if (notify) m_onValueChanged.Invoke(m_value);
}

int Slider::axis() const {
    return (m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft) ? 0 : 1;
}

bool Slider::reversed() const {
    return m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = m_fillRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        Image* image = fill->GetComponent<Image>();
        // A Filled image keeps the full 0 to 1 anchors and shows the value by its amount, so the
        // direction is not applied here.
        if (image && image->type() == ImageType::Filled) {
            image->SetFillAmount(n);
        } else if (reversed()) {
            min[a] = 1.0f - n;
        } else {
            max[a] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        // Equal anchors on the sliding axis pin the handle to one point; on the other axis it
        // spans the whole parent.
        min[a] = max[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

RectTransform* Slider::TrackRect() const {
    if (RectTransform* handle = m_handleRect.Get())
        if (GameObject* parent = handle->gameObject()->parent())
            if (RectTransform* rt = RectTransform::Of(parent)) return rt;
    if (RectTransform* fill = m_fillRect.Get())
        if (GameObject* parent = fill->gameObject()->parent())
            if (RectTransform* rt = RectTransform::Of(parent)) return rt;
    return RectTransform::Of(gameObject());
}

void Slider::UpdateDrag(glm::vec2 screenPoint) {
    RectTransform* track = TrackRect();
    if (!track) return;
    glm::vec2 local;
    if (!track->ScreenPointToLocalPoint(screenPoint, local)) return;
    const UiRect rect = track->rect();
    const int a = axis();
    const float length = rect.size()[a];
    // A collapsed track has no usable position and would divide by zero.
    if (length <= 0.0f) return;
    // With a track from -100 to 100, a pointer at 50 and a grab offset of 10, this gives (50 - 10
    // + 100) / 200 = 0.7, or 0.3 when reversed.
    float n = std::clamp((local[a] - m_grabOffset[a] - rect.min()[a]) / length, 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != 0 || !IsInteractable()) return;
    // Cleared on each accepted press, so an offset from an earlier handle grab does not shift a
    // press on the track.
    m_grabOffset = glm::vec2(0.0f);
    RectTransform* handle = m_handleRect.Get();
    glm::vec2 local;
    if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(data.position) &&
        handle->ScreenPointToLocalPoint(data.position, local)) {
        // Remembers how far from the handle's centre it was touched; UpdateDrag subtracts this on
        // each move. The value stays put until the first drag.
        m_grabOffset = local - handle->rect().center();
        return;
    }
    UpdateDrag(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    UpdateDrag(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::ParseDirection(const std::string& name, SliderDirection& out) {
    if (name == "LeftToRight") out = SliderDirection::LeftToRight;
    else if (name == "RightToLeft") out = SliderDirection::RightToLeft;
    else if (name == "BottomToTop") out = SliderDirection::BottomToTop;
    else if (name == "TopToBottom") out = SliderDirection::TopToBottom;
    else return false;
    return true;
}

// Sets fields directly, without notifying listeners or moving the visuals; OnEnable places them.
// The longer key wins over its short form, as "min" is only the fallback for "minValue".
void Slider::Deserialize(const PropertyReader& reader) {
    Selectable::Deserialize(reader);
    m_minValue = reader.GetFloat("minValue", reader.GetFloat("min", m_minValue));
    m_maxValue = reader.GetFloat("maxValue", reader.GetFloat("max", m_maxValue));
    m_wholeNumbers = reader.GetBool("wholeNumbers", m_wholeNumbers);
    if (reader.Has("direction")) {
        const std::string name = reader.GetString("direction");
        if (!ParseDirection(name, m_direction)) Log::Warning(reader.Context() + ": unknown slider direction \"" + name + "\"");
    }
    if (reader.Has("fillRect")) m_fillRect = ReadReference<RectTransform>(reader, "fillRect");
    if (reader.Has("handleRect")) m_handleRect = ReadReference<RectTransform>(reader, "handleRect");
    // Read last because the clamp depends on the range and the whole-number flag read above.
    m_value = ClampValue(reader.GetFloat("value", m_value));
}

}  // namespace engine
