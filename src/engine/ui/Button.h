#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A Selectable that runs its onClick listeners, in the order they were added, when it is clicked
// with the primary button while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<>& onClick() { return m_onClick; }

    void OnPointerClick(PointerEventData& data) override;

    std::string TypeName() const override { return "Button"; }
    void Deserialize(const PropertyReader& reader) override;

private:
    UiEvent<> m_onClick;
};

}  // namespace engine
