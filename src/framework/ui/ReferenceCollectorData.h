#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Vudura {

// One named reference of a view's template: the control a view asks for by `key`.
struct ReferenceCollectorData {
    std::string key;
    engine::Ref<engine::Object> sceneObject;
};

}  // namespace Vudura
