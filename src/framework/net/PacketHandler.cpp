/*
 * Turns packets into encrypted frames and frames back into packets. Sending serializes the record
 * behind a 32-byte header, encrypts that block and puts the length in front. Receiving drops the
 * length, decrypts the rest and lets DecodeServerBlock read the command and parse the body through
 * PacketParseHandler. Both directions use mKey, and both reuse a buffer per thread to spare
 * allocations.
 */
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

// Writes the lowest byte first whatever the host's byte order: 132 becomes 84 00 00 00 in hex.
void PutI32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Keeps the low 16 bits only, so a command number of 65537 would go out as 1.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The result is signed: the bytes FF FF read as -1.
std::int16_t GetI16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::int16_t>(in[at] | in[at + 1] << 8);
}

// Starts from the highest byte, at + 7, and shifts down to the lowest, matching little-endian
// order.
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

void PacketHandler::WriteClientHeader(const Packet& packet, std::size_t bodySize, std::vector<std::uint8_t>& block) {
    const auto n = static_cast<std::int32_t>(bodySize);
    // The block is reused between packets, so bytes 16 to 23, which no line below writes, would
    // otherwise carry old data.
    std::fill(block.begin(), block.begin() + CLIENT_HEADER, std::uint8_t{0});
    PutI32(block, 0, CLIENT_HEADER + n);
    PutI32(block, 4, packet.nSvrId);
    PutI32(block, 8, packet.SvrType);
    PutI32(block, 12, packet.nPlayerId);
    // Counts the bytes from this field to the end of the block. For a 100-byte record the first
    // field is 132 and this one 108, which is 132 - 24.
    PutI32(block, 24, n + 8);
    PutU16(block, 28, packet.nCmdMain);
    PutU16(block, 30, packet.nCmdSub);
}

std::vector<std::uint8_t> PacketHandler::BuildClientBlock(const Packet& packet, std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> block(CLIENT_HEADER + body.size(), 0);
    WriteClientHeader(packet, body.size(), block);
    std::copy(body.begin(), body.end(), block.begin() + CLIENT_HEADER);
    return block;
}

int PacketHandler::HandlerSend(const Packet& packet, std::vector<std::uint8_t>& buf) const {
    // The record is written straight after the header in a block kept per thread (the send
    // thread encodes every packet through here), and the block is encrypted into `buf`.
    thread_local std::vector<std::uint8_t> block;
    const NetMessage* message = packet.Msg.TryAs<NetMessage>();
    // A message that is null or not a NetMessage gives a null record, and the packet goes out as a
    // bare 32-byte header.
    const google::protobuf::Message* record = message && *message ? message->get() : nullptr;
    const std::size_t bodySize = record ? record->ByteSizeLong() : 0;
    // Sized before serializing, because SerializeToArray writes directly into the space behind the
    // header.
    block.resize(CLIENT_HEADER + bodySize);
    if (record && !record->SerializeToArray(block.data() + CLIENT_HEADER, static_cast<int>(bodySize))) {
        engine::Log::Error("PacketHandler: the record of [" + std::to_string(packet.nCmdMain) + "][" +
                           std::to_string(packet.nCmdSub) + "] could not be serialized (a required field unset?)");
        throw std::invalid_argument("record not serializable");
    }
    WriteClientHeader(packet, bodySize, block);
    try {
        // The last argument leaves room at the front of buf for the length, which is known only
        // after encryption.
        ToolMgrBehaviour::EncryptInto(block, mKey, buf, FrameDecoder::LENGTH_BYTES);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PacketHandler: encryption failed: ") + e.what());
        throw;
    }
    // The length covers the whole of buf, its own four bytes included.
    const auto length = static_cast<std::uint32_t>(buf.size());
    for (int i = 0; i < 4; ++i) buf[i] = static_cast<std::uint8_t>(length >> (8 * i));
    return static_cast<int>(length);
}

int PacketHandler::ParseRecvHeaderLength(std::span<const std::uint8_t> data, std::size_t offset) {
    return static_cast<int>(FrameDecoder::ReadLength(data, offset));
}

// Expects a decrypted block. The length in its first four bytes is not read here; the checks use
// the block's real size.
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
        // The 64-bit time follows the header, so a heartbeat reply needs at least 16 bytes.
        if (block.size() < SERVER_HEADER + 8) {
            engine::Log::Error("PacketHandler解析协议出现异常!!!!   nCmdMain:0    nCmdSub0");
            return std::nullopt;
        }
        packet.Msg = Object(GetI64(block, SERVER_HEADER));
        return packet;
    }
    // Without a parser the packet still carries its command and time, with no message.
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
    // Anything shorter than the smallest frame is refused before subspan, which needs the length
    // bytes to be present.
    if (data.size() < FrameDecoder::MIN_FRAME) return std::nullopt;
    // Decrypted into a block kept per thread: the record is copied out as it is parsed.
    thread_local std::vector<std::uint8_t> block;
    try {
        ToolMgrBehaviour::DecryptInto(data.subspan(FrameDecoder::LENGTH_BYTES), mKey, block);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("PacketHandler解析协议出现异常!!!!   nCmdMain:?    nCmdSub? (") + e.what() + ")");
        return std::nullopt;
    }
    return DecodeServerBlock(block);
}

}  // namespace Vudura
