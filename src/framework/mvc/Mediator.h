#pragma once

#include <string>
#include <vector>

#include "framework/mvc/IMediator.h"

namespace Vudura {

// Base of every mediator: holds the name it is registered under. Interests and handling are
// empty until a subclass says otherwise.
class Mediator : public IMediator {
public:
    explicit Mediator(std::string mediatorName) : m_mediatorName(std::move(mediatorName)) {}

    const std::string& GetMediatorName() const override { return m_mediatorName; }
    const std::vector<std::string>& ListNotificationInterests() const override { return m_noInterests; }
    void HandleNotification(const Notification&) override {}
    void OnRegister() override {}
    void OnRemove() override {}

private:
    std::string m_mediatorName;
    std::vector<std::string> m_noInterests;
};

}  // namespace Vudura
