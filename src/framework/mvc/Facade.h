#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/messaging/Body.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/ICommand.h"
#include "framework/mvc/IMediator.h"
#include "framework/mvc/IProxy.h"
#include "framework/mvc/Notification.h"
#include "framework/mvc/Observer.h"

namespace Vudura {

// The publish/subscribe core under VelmarFacade: mediators, proxies and commands by name, and
// for each notification name the ordered list of its observers. Everything is synchronous and
// on the main thread.
//
// Notifying walks a name's observer list by position and reads its length again before every
// step, so an observer added to the name during the walk is reached in the same walk, and one
// removed during it moves the later ones down a place (the one right after it is then skipped
// in that walk). An observer's exception ends the walk and reaches the sender.
//
// Registering a second mediator or proxy under a taken name throws std::runtime_error with
// "MediatorName=<name> Already Register!" / "ProxyName=<name> Already Register!".
class Facade : public Singleton<Facade> {
public:
    using CommandFactory = std::function<std::unique_ptr<ICommand>()>;

    // Stores the mediator, runs its OnRegister, then observes each name of its interests, in
    // their order. A null mediator is ignored.
    void RegisterMediator(std::shared_ptr<IMediator> mediator);
    // Unobserves the mediator, drops it, runs its OnRemove and hands it back; null when unknown.
    std::shared_ptr<IMediator> RemoveMediator(const std::string& mediatorName);
    std::shared_ptr<IMediator> RetrieveMediator(const std::string& mediatorName) const;
    bool HasMediator(const std::string& mediatorName) const;

    void RegisterProxy(std::shared_ptr<IProxy> proxy);
    std::shared_ptr<IProxy> RemoveProxy(const std::string& proxyName);
    std::shared_ptr<IProxy> RetrieveProxy(const std::string& proxyName) const;
    bool HasProxy(const std::string& proxyName) const;

    // Each notification of the name makes a new command and runs it. Registering the name again
    // replaces the factory; the command keeps its first place among the name's observers.
    void RegisterCommand(const std::string& notificationName, CommandFactory factory);
    void RemoveCommand(const std::string& notificationName);
    bool HasCommand(const std::string& notificationName) const;

    void SendNotification(const std::string& notificationName, std::optional<Body> body = std::nullopt,
                          std::optional<std::string> type = std::nullopt);
    void NotifyObservers(const Notification& notification);

    bool HasObservers(const std::string& notificationName) const;

private:
    void RegisterObserver(const std::string& notificationName, Observer observer);
    void RemoveObserver(const std::string& notificationName, const void* context);

    std::unordered_map<std::string, std::shared_ptr<IMediator>> m_mediatorMap;
    std::unordered_map<std::string, std::shared_ptr<IProxy>> m_proxyMap;
    std::unordered_map<std::string, CommandFactory> m_commandMap;
    // A name keeps its (possibly empty) list once it has had an observer: a walk holds on to the
    // list object, so an observer added after the list ran empty still joins the walk under way.
    std::unordered_map<std::string, std::shared_ptr<std::vector<Observer>>> m_observerMap;
};

}  // namespace Vudura
