#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/net/Packet.h"

namespace Vudura {

class PacketParseHandler;

// The link's codec: a packet to one encrypted frame and a frame back to a packet. Bytes and
// records only; the connection moves the frames. The server-link key is handed in at
// construction (from the settings) and appears in no message.
//
// Client inner block: 32-byte header (32 + n, svr id, svr type, player id, 0, 0, n + 8, main
// and sub as 16-bit) then n bytes of record. Server inner block: length, main and sub as
// 16-bit, then the record or, for (0, 0), the server's time as a 64-bit number.
class PacketHandler {
public:
    static constexpr int CLIENT_HEADER = 32;
    static constexpr int SERVER_HEADER = 8;

    PacketHandler(const PacketParseHandler* parser, std::string key) : mParser(parser), mKey(std::move(key)) {}

    int GetHeaderLength() const { return 2; }

    // The frame into `buf`; returns its length. Throws std::invalid_argument when the record
    // cannot be serialized or the key cannot encrypt (logged first).
    int HandlerSend(const Packet& packet, std::vector<std::uint8_t>& buf) const;
    static int ParseRecvHeaderLength(std::span<const std::uint8_t> data, std::size_t offset);
    // One whole frame to a packet; nullopt (logged) for a frame that does not decrypt, is not
    // Base64, is too short for its header or holds a record that does not parse.
    std::optional<Packet> HandlerRecv(std::span<const std::uint8_t> data) const;

    // The inner blocks on their own, for tests and the fuzzer.
    static std::vector<std::uint8_t> BuildClientBlock(const Packet& packet, std::span<const std::uint8_t> body);
    std::optional<Packet> DecodeServerBlock(std::span<const std::uint8_t> block) const;

    void SetKey(std::string key) { mKey = std::move(key); }

private:
    // The 32-byte header at the start of `block` (already at least that long).
    static void WriteClientHeader(const Packet& packet, std::size_t bodySize, std::vector<std::uint8_t>& block);

    const PacketParseHandler* mParser;
    std::string mKey;
};

}  // namespace Vudura
