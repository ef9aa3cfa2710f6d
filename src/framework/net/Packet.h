#pragma once

#include <cstdint>
#include <memory>

#include "framework/messaging/Object.h"

namespace google::protobuf {
class Message;
}

namespace Vudura {

// A decoded or outgoing record. Received messages box a NetMessage; a heartbeat reply boxes
// the server's time as std::int64_t.
using NetMessage = std::shared_ptr<const google::protobuf::Message>;

// One message in either direction. nSvrId, SvrType and nPlayerId are only sent. Now is Unix
// milliseconds: the creation time of a sent packet, the decoding time of a received one.
struct Packet {
    int nSvrId = 0;
    int SvrType = 0;
    int nPlayerId = 0;
    int nCmdMain = 0;
    int nCmdSub = 0;
    Object Msg;
    std::int64_t Now = 0;

    Packet() = default;
    // The player's id from the player record.
    Packet(int svrId, int svrType, int main, int sub, Object msg, std::int64_t now);
    Packet(int svrId, int svrType, int playerId, int main, int sub, Object msg, std::int64_t now)
        : nSvrId(svrId), SvrType(svrType), nPlayerId(playerId), nCmdMain(main), nCmdSub(sub), Msg(std::move(msg)), Now(now) {}
    Packet(int main, int sub, Object msg, std::int64_t now) : nCmdMain(main), nCmdSub(sub), Msg(std::move(msg)), Now(now) {}
};

}  // namespace Vudura
