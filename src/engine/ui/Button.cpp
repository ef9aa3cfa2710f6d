/*
 * Passes a click on to the onClick listeners, but only for button 0 on an active, interactable
 * control.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Invoke();
}

void Button::Deserialize(const PropertyReader& reader) { Selectable::Deserialize(reader); }

}  // namespace engine
