#pragma once

#include <functional>
#include <memory>

namespace Vudura {

class Notification;

// One entry of a notification name's observer list: what to call, and who it belongs to (the
// mediator, or the facade for a command), so that owner's entries can be found and removed.
// `keepAlive` holds the owner for as long as the entry exists, so a mediator removed while it
// is being notified finishes its call.
struct Observer {
    std::function<void(const Notification&)> notify;
    const void* context = nullptr;
    std::shared_ptr<void> keepAlive;
};

}  // namespace Vudura
