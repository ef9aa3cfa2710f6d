#pragma once

#include <string>

#include "framework/messaging/Object.h"

namespace Vudura {

// The packet trace's view of a message: JSON of the record with every text field whose name
// speaks of a password, key, sign(ature) or token shown as "***"; a heartbeat time as its number.
class PacketLog {
public:
    static std::string MessageJson(const Object& msg);
    static bool IsSecretFieldName(const std::string& name);
};

}  // namespace Vudura
