#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIView.h"

namespace game {

// The named-reference table of a view's template, and a control in it read as the component the
// screen wants: a key may name the component itself ("Panel/Title:Text") or just its object.
inline Vudura::ReferenceCollector* ViewReferences(const Vudura::UIView& view) {
    return view.ViewRoot() ? view.ViewRoot()->GetComponent<Vudura::ReferenceCollector>() : nullptr;
}

template <class T>
T* ViewControl(const Vudura::ReferenceCollector* refs, const std::string& key) {
    engine::Object* target = refs ? refs->GetObject(key) : nullptr;
    if (auto* direct = dynamic_cast<T*>(target)) return direct;
    auto* object = dynamic_cast<engine::GameObject*>(target);
    if (!object)
        if (auto* component = dynamic_cast<engine::Component*>(target)) object = component->gameObject();
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return object;
    else
        return object ? object->GetComponent<T>() : nullptr;
}

// The caption of a button made from the common button template (its "Label" child).
inline void SetCaption(engine::GameObject* button, const std::string& caption) {
    engine::GameObject* label = button ? button->FindChild("Label") : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->SetText(caption);
}

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace game
