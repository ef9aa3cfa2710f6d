#include "framework/net/PacketParseHandler.h"

#include <google/protobuf/message.h>

#include "engine/core/Log.h"
#include "framework/net/Packet.h"

namespace Vudura {

void PacketParseHandler::RegMsgTypeHandler(int nCmdMain, int nCmdSub, const google::protobuf::Message* prototype) {
    mParseTypeDict.emplace(Key(nCmdMain, nCmdSub), prototype);
}

void PacketParseHandler::UnregMsgTypeHandler(int nCmdMain, int nCmdSub) { mParseTypeDict.erase(Key(nCmdMain, nCmdSub)); }

Object PacketParseHandler::Parse(int nCmdMain, int nCmdSub, std::span<const std::uint8_t> stream) const {
    const int key = Key(nCmdMain, nCmdSub);
    auto it = mParseTypeDict.find(key);
    if (it == mParseTypeDict.end()) {
        engine::Log::Warning("没有为[nCmdMain=" + std::to_string(nCmdMain) + "][nCmdSub=" + std::to_string(nCmdSub) +
                             "]注册对应的消息处理Handler   !!!!");
        return {};
    }
    if (!it->second) return {};
    std::shared_ptr<google::protobuf::Message> message(it->second->New());
    // ParseFromArray also insists on every required field, so a body that is some other
    // record, or noise, is refused here rather than reaching a handler half-filled.
    if (!message->ParseFromArray(stream.data(), static_cast<int>(stream.size()))) {
        engine::Log::Error("PacketHandler Deserialize Error:(Cmd = " + std::to_string(key) + ")");
        return {};
    }
    return Object(NetMessage(std::move(message)));
}

}  // namespace Vudura
