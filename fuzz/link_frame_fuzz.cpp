// libFuzzer target for the server link's receive path: any byte stream, cut into frames and
// decoded, must end in packets or logged refusals, never a crash, a hang or a runaway allocation.
//
// Built apart from the game (clang only), after a normal build has generated the message code:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Ibuild/src/framework/netproto \
//     fuzz/link_frame_fuzz.cpp src/framework/net/{FrameDecoder,PacketHandler,PacketParseHandler,Packet,AppPlayerDataVO}.cpp \
//     src/framework/util/ToolMgrBehaviour.cpp src/framework/util/RSAExtensions.cpp src/framework/net/AppBaseDataVO.cpp \
//     src/framework/net/SvrType.cpp src/engine/crypto/*.cpp src/engine/core/Log.cpp src/engine/prefs/*.cpp \
//     src/framework/messaging/Singleton.cpp build/src/framework/netproto/net/proto/*.pb.cc \
//     -lprotobuf -lcrypto -lz -lbz2 -lsqlite3 -o /tmp/link_frame_fuzz
//   /tmp/link_frame_fuzz -max_total_time=60 -rss_limit_mb=512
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
