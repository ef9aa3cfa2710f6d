#pragma once

#include <string>
#include <vector>

namespace Vudura {

class Notification;

// What the facade needs of a mediator: a name, the notification names it wants, a way to hand
// it one, and the two registration hooks.
class IMediator {
public:
    virtual ~IMediator() = default;

    virtual const std::string& GetMediatorName() const = 0;
    // Read by the facade when the mediator is registered, after OnRegister.
    virtual const std::vector<std::string>& ListNotificationInterests() const = 0;
    virtual void HandleNotification(const Notification& notification) = 0;
    virtual void OnRegister() = 0;
    virtual void OnRemove() = 0;
};

}  // namespace Vudura
