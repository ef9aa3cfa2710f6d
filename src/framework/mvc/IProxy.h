#pragma once

#include <string>

namespace Vudura {

// What the facade needs of a proxy: its name and the two registration hooks.
class IProxy {
public:
    virtual ~IProxy() = default;

    virtual const std::string& GetProxyName() const = 0;
    virtual void OnRegister() = 0;
    virtual void OnRemove() = 0;
};

}  // namespace Vudura
