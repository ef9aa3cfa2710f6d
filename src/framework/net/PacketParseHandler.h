#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "framework/messaging/Object.h"

namespace google::protobuf {
class Message;
}

namespace Vudura {

// Which record each received command carries, and the decoding of a body as that record.
// Registered on the main thread before a connection starts; read by the receive thread.
class PacketParseHandler {
public:
    static constexpr int NFactor = 10000;
    static int Key(int nCmdMain, int nCmdSub) { return nCmdMain * NFactor + NFactor + nCmdSub; }

    // `prototype` (a generated record's default instance, or null for a command that carries
    // none). The first registration of a command wins.
    void RegMsgTypeHandler(int nCmdMain, int nCmdSub, const google::protobuf::Message* prototype);
    template <class T>
    void RegMsgTypeHandler(int nCmdMain, int nCmdSub) {
        RegMsgTypeHandler(nCmdMain, nCmdSub, &T::default_instance());
    }
    void UnregMsgTypeHandler(int nCmdMain, int nCmdSub);
    // The one-number forms do nothing.
    void RegMsgTypeHandler(int, const google::protobuf::Message*) {}
    void UnregMsgTypeHandler(int) {}

    // The body decoded as the command's record (a NetMessage), or null: no type registered
    // (warned), a null type, or bytes that are not that record (logged).
    Object Parse(int nCmdMain, int nCmdSub, std::span<const std::uint8_t> stream) const;

    bool HasType(int nCmdMain, int nCmdSub) const { return mParseTypeDict.count(Key(nCmdMain, nCmdSub)) != 0; }

private:
    std::unordered_map<int, const google::protobuf::Message*> mParseTypeDict;
};

}  // namespace Vudura
