#pragma once

#include <string>

#include "framework/mvc/IProxy.h"

namespace Vudura {

// Base of every proxy: holds the name it is registered under.
class Proxy : public IProxy {
public:
    explicit Proxy(std::string proxyName) : m_proxyName(std::move(proxyName)) {}

    const std::string& GetProxyName() const override { return m_proxyName; }
    void OnRegister() override {}
    void OnRemove() override {}

private:
    std::string m_proxyName;
};

}  // namespace Vudura
