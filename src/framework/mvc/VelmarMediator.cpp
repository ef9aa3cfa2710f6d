/*
 * Keeps two records in step: a map from notification name to handler list, used for dispatch, and
 * the list of names that the facade reads as interests. The registration hooks fill both, and
 * removal empties both.
 */
#include "framework/mvc/VelmarMediator.h"

#include <algorithm>

#include "framework/mvc/Notification.h"

namespace Vudura {

VelmarMediator::VelmarMediator(std::string name) : Mediator(std::move(name)) {}

void VelmarMediator::HandleNotification(const Notification& notification) {
    auto it = _mNotifyHandlers.find(notification.Name());
    if (it == _mNotifyHandlers.end()) return;
    // Dropping the whole name releases only the map's reference, so the remaining handlers still
    // run in this pass. Removing a single handler does shift the list: with A, B, C, if A removes
    // itself at i = 0, B moves to 0 and C runs next, skipping B.
    const std::shared_ptr<std::vector<NotifyHandler>> handlers = it->second;
    for (std::size_t i = 0; i < handlers->size(); ++i) {
        // A copy: a handler that adds one moves the list's storage.
        const NotifyHandler handler = (*handlers)[i];
        handler(notification.GetBody());
    }
}

void VelmarMediator::OnRegister() {
    OnSendNetRegister();
    OnRecvNetRegister();
    OnLocalRegister();
}

void VelmarMediator::OnRemove() {
    // Starting empty lets a later OnRegister run the hooks again without doubling the handlers.
    mNotifyList.clear();
    _mNotifyHandlers.clear();
    OnRemove0();
}

void VelmarMediator::RegNotifyHandler(const std::string& name, NotifyHandler handler) {
    auto it = _mNotifyHandlers.find(name);
    if (it != _mNotifyHandlers.end()) {
        it->second->push_back(std::move(handler));
        return;
    }
    // Reached when the map has no entry for the name, so a name is listed once however many
    // handlers it gets.
    mNotifyList.push_back(name);
    _mNotifyHandlers.emplace(name, std::make_shared<std::vector<NotifyHandler>>(1, std::move(handler)));
}

void VelmarMediator::UnregNotifyHandler(const std::string& name) {
    auto it = _mNotifyHandlers.find(name);
    if (it == _mNotifyHandlers.end()) return;
    std::erase(mNotifyList, name);
    _mNotifyHandlers.erase(it);
}

void VelmarMediator::UnregNotifyHandler(const std::string& name, const NotifyHandler& handler) {
    auto it = _mNotifyHandlers.find(name);
    if (it == _mNotifyHandlers.end()) return;
    std::vector<NotifyHandler>& list = *it->second;
    auto found = std::find(list.begin(), list.end(), handler);
    if (found == list.end()) return;
    list.erase(found);
    if (list.empty()) std::erase(mNotifyList, name);
}

}  // namespace Vudura
