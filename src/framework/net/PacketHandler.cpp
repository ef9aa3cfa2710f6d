#include "framework/net/PacketHandler.h"

#include <google/protobuf/message.h>

#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/net/FrameDecoder.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace Vudura {
namespace {

void PutI32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::int16_t GetI16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::int16_t>(in[at] | in[at + 1] << 8);
}

std::int64_t GetI64(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | in[at + i];
    return static_cast<std::int64_t>(v);
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::vector<std::uint8_t> PacketHandler::BuildClientBlock(const Packet& packet, std::span<const std::uint8_t> body) {
    const auto n = static_cast<std::int32_t>(body.size());
    std::vector<std::uint8_t> block(CLIENT_HEADER + body.size(), 0);
    PutI32(block, 0, CLIENT_HEADER + n);
    PutI32(block, 4, packet.nSvrId);
    PutI32(block, 8, packet.SvrType);
    PutI32(block, 12, packet.nPlayerId);
    PutI32(block, 24, n + 8);
    PutU16(block, 28, packet.nCmdMain);
    PutU16(block, 30, packet.nCmdSub);
    std::copy(body.begin(), body.end(), block.begin() + CLIENT_HEADER);
    return block;
}

int PacketHandler::HandlerSend(const Packet& packet, std::vector<std::uint8_t>& buf) const {
    std::string body;
    if (const NetMessage* message = packet.Msg.TryAs<NetMessage>(); message && *message) {
        if (!(*message)->SerializeToString(&body)) {
            engine::Log::Error("PacketHandler: the record of [" + std::to_string(packet.nCmdMain) + "][" +
                               std::to_string(packet.nCmdSub) + "] could not be serialized (a required field unset?)");
            throw std::invalid_argument("record not serializable");
        }
    }
    const std::vector<std::uint8_t> block =
        BuildClientBlock(packet, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    std::vector<std::uint8_t> cipher;
    try {
        cipher = ToolMgrBehaviour::Encrypt(block, mKey);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PacketHandler: encryption failed: ") + e.what());
        throw;
    }
    const auto length = static_cast<std::uint32_t>(cipher.size() + FrameDecoder::LENGTH_BYTES);
    buf.resize(length);
    for (int i = 0; i < 4; ++i) buf[i] = static_cast<std::uint8_t>(length >> (8 * i));
    std::copy(cipher.begin(), cipher.end(), buf.begin() + FrameDecoder::LENGTH_BYTES);
    return static_cast<int>(length);
}

int PacketHandler::ParseRecvHeaderLength(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<int>(FrameDecoder::ReadLength(data, offset));
}

std::optional<Packet> PacketHandler::DecodeServerBlock(std::span<const std::uint8_t> block) const {
    if (block.size() < SERVER_HEADER) {
        engine::Log::Error("PacketHandler解析协议出现异常!!!!   nCmdMain:?    nCmdSub? (block of " +
                           std::to_string(block.size()) + " bytes)");
        return std::nullopt;
    }
    const int main = GetI16(block, 4);
    const int sub = GetI16(block, 6);
    Packet packet(main, sub, Object(), NowMs());
    if (main == 0 && sub == 0) {
        if (block.size() < SERVER_HEADER + 8) {
            engine::Log::Error("PacketHandler解析协议出现异常!!!!   nCmdMain:0    nCmdSub0");
            return std::nullopt;
        }
        packet.Msg = Object(GetI64(block, SERVER_HEADER));
        return packet;
    }
    if (!mParser) return packet;
    const bool typed = mParser->HasType(main, sub);
    packet.Msg = mParser->Parse(main, sub, block.subspan(SERVER_HEADER));
    // A command we know the record of whose body does not parse is dropped; one we know nothing
    // of still reaches its handlers, with no message.
    if (typed && packet.Msg.IsNull() && block.size() > SERVER_HEADER) {
        engine::Log::Error("PacketHandler解析协议出现异常!!!!   nCmdMain:" + std::to_string(main) + "    nCmdSub" +
                           std::to_string(sub));
        return std::nullopt;
    }
    return packet;
}

std::optional<Packet> PacketHandler::HandlerRecv(std::span<const std::uint8_t> data) const {
    if (data.size() < FrameDecoder::MIN_FRAME) return std::nullopt;
    std::vector<std::uint8_t> block;
    try {
        block = ToolMgrBehaviour::Decrypt(data.subspan(FrameDecoder::LENGTH_BYTES), mKey);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PacketHandler解析协议出现异常!!!!   nCmdMain:?    nCmdSub? (") + e.what() + ")");
        return std::nullopt;
    }
    return DecodeServerBlock(block);
}

}  // namespace Vudura
