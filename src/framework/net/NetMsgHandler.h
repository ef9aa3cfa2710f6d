#pragma once

#include <cstdint>

#include "framework/messaging/HandlerFunc.h"
#include "framework/messaging/Object.h"

namespace Vudura {

// A listener of one network command: the decoded message (null when the command carries no
// record) and the packet's send time.
using NetMsgHandler = HandlerFunc<void(const Object& msg, std::int64_t now)>;

}  // namespace Vudura
