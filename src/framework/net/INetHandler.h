#pragma once

#include <exception>
#include <string>

namespace Vudura {

// What the connection tells its owner. OnException runs on a worker thread; the rest on the
// main thread, from the frame poll.
class INetHandler {
public:
    virtual ~INetHandler() = default;
    virtual void OnConnectedSuccess() = 0;
    virtual void OnConnectedUpdate() = 0;
    virtual void OnConnectedTimeout() = 0;
    virtual void OnConnectedFailed() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnException(const std::string& tag, const std::string& error) = 0;
    virtual float GetConnectingTimeout() = 0;
};

}  // namespace Vudura
