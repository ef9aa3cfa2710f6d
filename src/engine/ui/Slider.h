#pragma once

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue picked along a track. Pressing the track jumps the
// value there; pressing the handle grabs it where it was touched, so it does not jump under the
// finger; dragging follows the pointer at once (no drag threshold). The track is the handle's
// parent rect (else the fill's parent, else the slider's own rect). The fill stretches from the
// start edge to the value (a Filled image in the fill shows the value by its fill amount instead)
// and the handle is anchored at the value.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float minValue() const { return m_minValue; }
    void SetMinValue(float value);
    float maxValue() const { return m_maxValue; }
    void SetMaxValue(float value);
    // Values snap to whole numbers.
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float value() const { return m_value; }
    // Clamped (and rounded with wholeNumbers); listeners hear it when it changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    SliderDirection direction() const { return m_direction; }
    void SetDirection(SliderDirection direction);
    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    UiEvent<float>& onValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    std::string TypeName() const override { return "Slider"; }
    void Deserialize(const PropertyReader& reader) override;

    static bool ParseDirection(const std::string& name, SliderDirection& out);

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(glm::vec2 screenPoint);
    RectTransform* TrackRect() const;
    int axis() const;
    bool reversed() const;

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    SliderDirection m_direction = SliderDirection::LeftToRight;
    Ref<RectTransform> m_fillRect;
    Ref<RectTransform> m_handleRect;
    glm::vec2 m_grabOffset{0.0f};
    UiEvent<float> m_onValueChanged;
};

}  // namespace engine
