/*
 * Passes calls straight to the Facade singleton, which owns the mediators, proxies, commands and
 * observer lists. Bodies, mediators and proxies are moved through, not copied. A send returns
 * after the observers have run, and whatever an observer throws comes out of it.
 */
#include "framework/mvc/VelmarFacade.h"

namespace Vudura {

// The pointer is taken once here and used unchecked by the methods below, so the Facade must
// outlive this object.
VelmarFacade::VelmarFacade() : mFacade(&Facade::Ins()) {}

void VelmarFacade::SendNotification(const std::string& notificationName) {
    mFacade->SendNotification(notificationName);
}

void VelmarFacade::SendNotification(const std::string& notificationName, std::optional<Body> body) {
    mFacade->SendNotification(notificationName, std::move(body));
}

// The text becomes a filled optional, so an observer's Type() is non-null even for an empty
// string; the two shorter overloads leave it null.
void VelmarFacade::SendNotification(const std::string& notificationName, std::optional<Body> body, std::string type) {
    mFacade->SendNotification(notificationName, std::move(body), std::move(type));
}

void VelmarFacade::RegisterMediator(std::shared_ptr<IMediator> mediator) { mFacade->RegisterMediator(std::move(mediator)); }

std::shared_ptr<IMediator> VelmarFacade::RemoveMediator(const std::string& mediatorName) {
    return mFacade->RemoveMediator(mediatorName);
}

bool VelmarFacade::HasMediator(const std::string& mediatorName) const { return mFacade->HasMediator(mediatorName); }

void VelmarFacade::RegisterProxy(std::shared_ptr<IProxy> proxy) { mFacade->RegisterProxy(std::move(proxy)); }

std::shared_ptr<IProxy> VelmarFacade::RemoveProxy(const std::string& proxyName) { return mFacade->RemoveProxy(proxyName); }

bool VelmarFacade::HasProxy(const std::string& proxyName) const { return mFacade->HasProxy(proxyName); }

void VelmarFacade::RemoveCommand(const std::string& notificationName) { mFacade->RemoveCommand(notificationName); }

bool VelmarFacade::HasCommand(const std::string& notificationName) const { return mFacade->HasCommand(notificationName); }

}  // namespace Vudura
