#pragma once

#include <string_view>

#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A template reference read as the component the widget wants: "Fill" and "Fill:RectTransform"
// both give the RectTransform of "Fill", so designers need not name the component.
template <class T>
T* ReadReference(const PropertyReader& reader, std::string_view key) {
    Object* target = reader.GetReference(key);
    if (auto* direct = dynamic_cast<T*>(target)) return direct;
    GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object)
        if (auto* component = dynamic_cast<Component*>(target)) object = component->gameObject();
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return object;
    else
        return object->GetComponent<T>();
}

}  // namespace engine
