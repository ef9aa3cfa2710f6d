/*
 * Drives a subclass's start-up hooks from Awake; OnCleanup follows through OnDestroy.
 */
#include "framework/scene/InitMgrBehaviour.h"

#include "engine/core/Engine.h"

namespace Vudura {

void InitMgrBehaviour::Awake() {
    OnInit();
    DontDestroyObj();
    engine::Destroy(this);
}

}  // namespace Vudura
