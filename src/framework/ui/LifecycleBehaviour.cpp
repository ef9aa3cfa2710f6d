/*
 * Forwards the root's Start to the tracked object while it lives.
 */
#include "framework/ui/LifecycleBehaviour.h"

namespace Vudura {

void LifecycleBehaviour::Start() {
    if (std::shared_ptr<ILifecycle> tracked = TrackingObj.lock()) tracked->OnStart();
}

}  // namespace Vudura
