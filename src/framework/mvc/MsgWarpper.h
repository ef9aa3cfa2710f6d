#pragma once

#include <optional>
#include <typeindex>

#include "framework/net/NetMsgHandler.h"

namespace Vudura {

// One network handler a proxy holds until it is registered: the record type of the command
// (none for a command without a record), the command pair and the listener.
struct MsgWarpper {
    std::optional<std::type_index> HandlerType;
    int NCmdMain = 0;
    int NCmdSub = 0;
    NetMsgHandler Handler;
};

}  // namespace Vudura
