#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/messaging/Body.h"
#include "framework/messaging/HandlerFunc.h"
#include "framework/mvc/Mediator.h"

namespace Vudura {

// A handler of one notification name; the body is null when the sender gave none.
using NotifyHandler = HandlerFunc<void(const Body* body)>;

// Mediator base with per-name handler lists. Subclasses add their handlers in the hooks that
// OnRegister runs (OnSendNetRegister, OnRecvNetRegister, OnLocalRegister): the facade reads the
// interests right after OnRegister, so only names known by then are delivered. A handler added
// later for a name already delivered is reached; a name first added later is not.
//
//   void OnLocalRegister() override { RegNotifyHandler("CHRYSANHIDEMSG", NotifyHandler(this, &M::OnHideMsg)); }
class VelmarMediator : public Mediator {
public:
    explicit VelmarMediator(std::string name);

    // The live list: names in the order their first handler came.
    const std::vector<std::string>& ListNotificationInterests() const override { return mNotifyList; }
    // Runs the name's handlers by position, reading the length before each step, so a handler
    // that adds another for the same name has it run in this pass.
    void HandleNotification(const Notification& notification) override;
    void OnRegister() override;
    void OnRemove() override;

    // Appends, duplicates included (each copy runs).
    void RegNotifyHandler(const std::string& name, NotifyHandler handler);
    // Drops the name and all its handlers.
    void UnregNotifyHandler(const std::string& name);
    // Drops the first copy of the handler. When that empties the list the name leaves the
    // interests, but the empty list stays: a later RegNotifyHandler of the name appends to it and
    // does not list the name again, and the facade, which observes it still, keeps delivering it.
    void UnregNotifyHandler(const std::string& name, const NotifyHandler& handler);

protected:
    virtual void OnSendNetRegister() {}
    virtual void OnRecvNetRegister() {}
    virtual void OnLocalRegister() {}
    // Releases what a subclass holds; runs after the handlers are gone.
    virtual void OnRemove0() {}

    std::vector<std::string> mNotifyList;
    // Shared so a pass over a list survives the list being dropped by one of its handlers.
    std::unordered_map<std::string, std::shared_ptr<std::vector<NotifyHandler>>> _mNotifyHandlers;
};

}  // namespace Vudura
