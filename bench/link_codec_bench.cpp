// The server link's codec: a 1 KB record encoded and encrypted into a frame, and the same
// frame decoded, as the send and receive threads do it per packet.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/net/FrameDecoder.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/util/ToolMgrBehaviour.h"
#include "net/proto/express.pb.h"

namespace {

// The far end's framing of a server block.
std::vector<std::uint8_t> Seal(const std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> cipher = Vudura::ToolMgrBehaviour::Encrypt(block, "benchKey");
    std::vector<std::uint8_t> frame(4);
    const auto length = static_cast<std::uint32_t>(cipher.size() + 4);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
    frame.insert(frame.end(), cipher.begin(), cipher.end());
    return frame;
}

std::shared_ptr<Platform::Express::VoiceReq> Voice() {
    auto voice = std::make_shared<Platform::Express::VoiceReq>();
    voice->set_nplayerid(7);
    voice->set_data(std::string(1000, 'v'));
    return voice;
}

void BM_EncodeEncrypt1K(benchmark::State& state) {
    Vudura::PacketHandler codec(nullptr, "benchKey");
    const Vudura::Packet packet(0, 1, 7, 103, 1002, Vudura::Object(Vudura::NetMessage(Voice())), 0);
    std::vector<std::uint8_t> frame;
    for (auto _ : state) benchmark::DoNotOptimize(codec.HandlerSend(packet, frame));
}
BENCHMARK(BM_EncodeEncrypt1K);

void BM_DecryptDecode1K(benchmark::State& state) {
    Vudura::PacketParseHandler parser;
    parser.RegMsgTypeHandler<Platform::Express::VoiceReq>(103, 1002);
    Vudura::PacketHandler codec(&parser, "benchKey");
    // A server-form frame holding the same record.
    std::string body = Voice()->SerializeAsString();
    std::vector<std::uint8_t> block(8 + body.size());
    block[4] = 103;
    block[6] = static_cast<std::uint8_t>(1002 & 0xff);
    block[7] = static_cast<std::uint8_t>(1002 >> 8);
    std::copy(body.begin(), body.end(), block.begin() + 8);
    const std::vector<std::uint8_t> cipher = Seal(block);
    for (auto _ : state) benchmark::DoNotOptimize(codec.HandlerRecv(cipher));
}
BENCHMARK(BM_DecryptDecode1K);

}  // namespace

