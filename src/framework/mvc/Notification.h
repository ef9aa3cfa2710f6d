#pragma once

#include <optional>
#include <string>

#include "framework/messaging/Body.h"

namespace Vudura {

// One notification as the facade hands it to its observers: a name, an optional Body and an
// optional type text. It lives for one SendNotification, so observers read the body through
// the pointer GetBody gives and never keep it.
class Notification {
public:
    Notification(std::string name, std::optional<Body> body = std::nullopt, std::optional<std::string> type = std::nullopt)
        : m_name(std::move(name)), m_body(std::move(body)), m_type(std::move(type)) {}

    const std::string& Name() const { return m_name; }
    // Null when the sender passed no body.
    const Body* GetBody() const { return m_body ? &*m_body : nullptr; }
    // Null when the sender passed no type.
    const std::string* Type() const { return m_type ? &*m_type : nullptr; }

private:
    std::string m_name;
    std::optional<Body> m_body;
    std::optional<std::string> m_type;
};

}  // namespace Vudura
