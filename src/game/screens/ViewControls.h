#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/ReferenceCollector.h"
#include "framework/ui/UIView.h"

namespace game::screens {

// The named-reference table on a view's root; null before the root exists.
inline Vudura::ReferenceCollector* References(const Vudura::UIView& view) {
    return view.ViewRoot() ? view.ViewRoot()->GetComponent<Vudura::ReferenceCollector>() : nullptr;
}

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

}  // namespace game::screens
