#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/messaging/BadCast.h"
#include "framework/messaging/Body.h"
#include "framework/messaging/Singleton.h"
#include "framework/mvc/Facade.h"

namespace Vudura {

// The one entry point through which all code sends notifications and registers mediators,
// proxies and commands. Everything forwards to the process-wide Facade.
//   VelmarFacade::Ins().SendNotification(UIViewDisplayNotificationConstants::SHOW_GAMEHALL_VIEW);
//   VelmarFacade::Ins().SendNotification("SHOW_TIPS_VIEW", Body::ValueFactory(std::string("Saved")));
class VelmarFacade : public Singleton<VelmarFacade> {
public:
    VelmarFacade();

    void SendNotification(const std::string& notificationName);
    // A std::nullopt body reaches the handlers as null.
    void SendNotification(const std::string& notificationName, std::optional<Body> body);
    void SendNotification(const std::string& notificationName, std::optional<Body> body, std::string type);

    void RegisterMediator(std::shared_ptr<IMediator> mediator);
    std::shared_ptr<IMediator> RemoveMediator(const std::string& mediatorName);
    bool HasMediator(const std::string& mediatorName) const;
    // Null when no mediator has the name; BadCast when the one registered is not a T.
    template <class T>
    std::shared_ptr<T> RetrieveMediator(const std::string& mediatorName) const {
        return As<T>(mFacade->RetrieveMediator(mediatorName), mediatorName);
    }

    void RegisterProxy(std::shared_ptr<IProxy> proxy);
    std::shared_ptr<IProxy> RemoveProxy(const std::string& proxyName);
    bool HasProxy(const std::string& proxyName) const;
    template <class T>
    std::shared_ptr<T> RetrieveProxy(const std::string& proxyName) const {
        return As<T>(mFacade->RetrieveProxy(proxyName), proxyName);
    }

    // A new T runs for each notification of the name.
    template <class T>
        requires std::is_base_of_v<ICommand, T> && std::is_default_constructible_v<T>
    void RegisterCommand(const std::string& notificationName) {
        mFacade->RegisterCommand(notificationName, [] { return std::unique_ptr<ICommand>(new T()); });
    }
    void RemoveCommand(const std::string& notificationName);
    bool HasCommand(const std::string& notificationName) const;

private:
    template <class T, class Base>
    static std::shared_ptr<T> As(const std::shared_ptr<Base>& found, const std::string& name) {
        if (!found) return nullptr;
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
        if (!typed) throw BadCast("\"" + name + "\" is registered with another type");
        return typed;
    }

    Facade* mFacade;
};

}  // namespace Vudura
