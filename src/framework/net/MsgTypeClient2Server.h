#pragma once

namespace Vudura {

// The message format towards the server (the spelling is the protocol's).
enum class MsgTypeClient2Server { Ptotobuf = 0, Jason = 1 };

}  // namespace Vudura
