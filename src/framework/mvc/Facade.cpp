/*
 * Keeps mediators, proxies and commands by name and passes each notification to the observers of
 * its name. Mediators and commands both listen through m_observerMap: a mediator gets one observer
 * per listed interest, while a command name gets one observer that calls the stored factory for
 * each notification. Each of these observers carries a context pointer, the mediator or the facade
 * itself, by which it is found again for removal. Sending is synchronous: NotifyObservers runs the
 * callbacks before SendNotification returns.
 */
#include "framework/mvc/Facade.h"

#include <algorithm>
#include <stdexcept>

namespace Vudura {

void Facade::RegisterMediator(std::shared_ptr<IMediator> mediator) {
    if (!mediator) return;
    const std::string name = mediator->GetMediatorName();
    if (m_mediatorMap.count(name)) throw std::runtime_error("MediatorName=" + name + " Already Register!");
    // Stored before OnRegister runs, so the mediator can already be retrieved by name from inside
    // that hook.
    m_mediatorMap.emplace(name, mediator);
    // The hooks inside OnRegister add the handlers, and so the interests, read just below.
    mediator->OnRegister();
    const std::vector<std::string> interests = mediator->ListNotificationInterests();
    // The callback captures only a raw pointer. The shared pointer passed along in the Observer
    // keeps the mediator alive during a call, even if its handler removes it.
    IMediator* raw = mediator.get();
    for (const std::string& interest : interests)
        RegisterObserver(interest,
                         Observer{[raw](const Notification& n) { raw->HandleNotification(n); }, raw, mediator});
}

std::shared_ptr<IMediator> Facade::RemoveMediator(const std::string& mediatorName) {
    auto it = m_mediatorMap.find(mediatorName);
    if (it == m_mediatorMap.end()) return nullptr;
    std::shared_ptr<IMediator> mediator = it->second;
    // Every name the mediator observes, not only its interests of the moment: a name whose last
    // handler it dropped after registering is no longer listed, yet still observed, and a
    // removed mediator must hear nothing more.
    for (auto& [name, list] : m_observerMap) RemoveObserver(name, mediator.get());
    m_mediatorMap.erase(it);
    // By now the name is free and the observers are gone, so OnRemove cannot find this mediator by
    // name; the local shared pointer keeps it alive.
    mediator->OnRemove();
    return mediator;
}

std::shared_ptr<IMediator> Facade::RetrieveMediator(const std::string& mediatorName) const {
    auto it = m_mediatorMap.find(mediatorName);
    return it == m_mediatorMap.end() ? nullptr : it->second;
}

bool Facade::HasMediator(const std::string& mediatorName) const { return m_mediatorMap.count(mediatorName) > 0; }

void Facade::RegisterProxy(std::shared_ptr<IProxy> proxy) {
    if (!proxy) return;
    const std::string name = proxy->GetProxyName();
    if (m_proxyMap.count(name)) throw std::runtime_error("ProxyName=" + name + " Already Register!");
    m_proxyMap.emplace(name, proxy);
    proxy->OnRegister();
}

std::shared_ptr<IProxy> Facade::RemoveProxy(const std::string& proxyName) {
    auto it = m_proxyMap.find(proxyName);
    if (it == m_proxyMap.end()) return nullptr;
    // This copy keeps the proxy alive past the erase, for OnRemove and the caller.
    std::shared_ptr<IProxy> proxy = it->second;
    m_proxyMap.erase(it);
    proxy->OnRemove();
    return proxy;
}

std::shared_ptr<IProxy> Facade::RetrieveProxy(const std::string& proxyName) const {
    auto it = m_proxyMap.find(proxyName);
    return it == m_proxyMap.end() ? nullptr : it->second;
}

bool Facade::HasProxy(const std::string& proxyName) const { return m_proxyMap.count(proxyName) > 0; }

void Facade::RegisterCommand(const std::string& notificationName, CommandFactory factory) {
    if (!factory) return;
    // Only the first factory for a name adds an observer. A later call just replaces the map
    // entry, and because the observer looks the factory up at each notification, the new one takes
    // over without the command running twice per send.
    if (!m_commandMap.count(notificationName)) {
        RegisterObserver(notificationName, Observer{[this, notificationName](const Notification& n) {
                                                        auto it = m_commandMap.find(notificationName);
                                                        if (it == m_commandMap.end()) return;
                                                        std::unique_ptr<ICommand> command = it->second();
                                                        if (command) command->Execute(n);
                                                    },
                                                    this, nullptr});
    }
    m_commandMap[notificationName] = std::move(factory);
}

void Facade::RemoveCommand(const std::string& notificationName) {
    auto it = m_commandMap.find(notificationName);
    if (it == m_commandMap.end()) return;
    RemoveObserver(notificationName, this);
    m_commandMap.erase(it);
}

bool Facade::HasCommand(const std::string& notificationName) const { return m_commandMap.count(notificationName) > 0; }

void Facade::SendNotification(const std::string& notificationName, std::optional<Body> body,
                              std::optional<std::string> type) {
    NotifyObservers(Notification(notificationName, std::move(body), std::move(type)));
}

void Facade::NotifyObservers(const Notification& notification) {
    auto it = m_observerMap.find(notification.Name());
    if (it == m_observerMap.end()) return;
    // Holding the shared pointer keeps this list usable while callbacks add other names to the
    // map.
    const std::shared_ptr<std::vector<Observer>> observers = it->second;
    // The size is read again on each turn, so an observer appended by a callback is reached in the
    // same send.
    for (std::size_t i = 0; i < observers->size(); ++i) {
        // A copy: the call may add or remove observers, which moves the list's storage.
        const Observer observer = (*observers)[i];
        observer.notify(notification);
    }
}

bool Facade::HasObservers(const std::string& notificationName) const {
    auto it = m_observerMap.find(notificationName);
    return it != m_observerMap.end() && !it->second->empty();
}

void Facade::RegisterObserver(const std::string& notificationName, Observer observer) {
    std::shared_ptr<std::vector<Observer>>& list = m_observerMap[notificationName];
    if (!list) list = std::make_shared<std::vector<Observer>>();
    list->push_back(std::move(observer));
}

// Removes the first observer with this context. An emptied list stays in the map, because
// RemoveMediator calls this while walking that map, and erasing the entry would invalidate its
// iterator.
void Facade::RemoveObserver(const std::string& notificationName, const void* context) {
    auto it = m_observerMap.find(notificationName);
    if (it == m_observerMap.end()) return;
    std::vector<Observer>& list = *it->second;
    auto found = std::find_if(list.begin(), list.end(), [context](const Observer& o) { return o.context == context; });
    if (found != list.end()) list.erase(found);
}

}  // namespace Vudura
