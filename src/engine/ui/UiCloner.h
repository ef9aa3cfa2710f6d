#pragma once

#include <functional>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using UiCloneMap = CloneMap;

// Copies a live interface branch: the objects with their names, tags, active flags and
// transforms, and every component a copier is registered for (the toolkit's own are built in).
// This is how a list or a dropdown turns its template child into items. A component without a
// copier is left out of the copy, logged once per type. The copy is built with its root held
// inactive so Awake and OnEnable see the copied fields; the root then takes the original's
// active flag.
class UiCloner {
public:
    static GameObject* Clone(const GameObject& original, GameObject* parent);

    // Makes type T copyable: `copy` fills a fresh T (added to the copy's object) from the original.
    template <class T>
    static void Register(std::function<void(const T& from, T& to, const UiCloneMap& map)> copy) {
        if constexpr (std::is_same_v<T, RectTransform>)
            ObjectCloner::Register<T>(std::move(copy), [](GameObject& target) { return RectTransform::Require(&target); });
        else
            ObjectCloner::Register<T>(std::move(copy));
    }

private:
    static void RegisterBuiltins();
};

}  // namespace engine
