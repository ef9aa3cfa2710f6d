// libFuzzer target for the server link's receive path: any byte stream, cut into frames and
// decoded, must end in packets or logged refusals, never a crash, a hang or a runaway allocation.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/net/FrameDecoder.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketParseHandler.h"
#include "net/proto/express.pb.h"
#include "net/proto/login.pb.h"
#include "net/proto/user.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    static Vudura::PacketParseHandler parser = [] {
        Vudura::PacketParseHandler p;
        p.RegMsgTypeHandler<Platform::Login::UserLoginReq2>(100, 1103);
        p.RegMsgTypeHandler<Platform::User::BankerOnListReturn>(101, 2003);
        p.RegMsgTypeHandler<Platform::Express::VoiceReturn>(103, 2002);
        return p;
    }();
    static const Vudura::PacketHandler codec(&parser, "fuzzKey1");
    // The first byte splits the input into two reads, as a socket might.
    const std::size_t cut = size ? data[0] % (size + 1) : 0;
    Vudura::FrameDecoder frames(64 * 1024);
    std::vector<std::uint8_t> frame;
    std::string error;
    for (auto part : {std::span(data, cut), std::span(data + cut, size - cut)}) {
        frames.Append(part);
        while (frames.Next(frame, error) == Vudura::FrameDecoder::Result::Frame) codec.HandlerRecv(frame);
    }
    // The inner block alone, as if it had decrypted.
    codec.DecodeServerBlock(std::span(data, size));
    return 0;
}
