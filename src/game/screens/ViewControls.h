#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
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

// The same lookups for the in-game screens, logging a missing key.
namespace screens {

// The named-reference table on a view's root; null before the root exists.
inline Vudura::ReferenceCollector* References(const Vudura::UIView& view) { return ViewReferences(view); }

// A control by its reference key: the referenced component itself, or the component of that
// type on the referenced object. A missing key is logged once here so a broken template shows
// up at start-up rather than as a dead button.
template <class T>
T* Control(const Vudura::UIView& view, const std::string& key) {
    const Vudura::ReferenceCollector* refs = References(view);
    T* found = nullptr;
    if (refs) {
        found = refs->Get<T>(key);
        if (!found)
            if (auto* object = refs->Get<engine::GameObject>(key)) found = object->GetComponent<T>();
    }
    if (!found) engine::Log::Warning("view " + std::to_string(view.ViewId()) + ": no control \"" + key + "\"");
    return found;
}

inline engine::GameObject* ControlObject(const Vudura::UIView& view, const std::string& key) {
    const Vudura::ReferenceCollector* refs = References(view);
    engine::GameObject* found = refs ? refs->Get<engine::GameObject>(key) : nullptr;
    if (!found) engine::Log::Warning("view " + std::to_string(view.ViewId()) + ": no object \"" + key + "\"");
    return found;
}

}  // namespace screens
}  // namespace game
