/*
 * Tests the packet code in memory, with no socket. Requests are encoded and then decrypted to
 * inspect their layout, while server frames made by a helper are cut from a byte stream, decoded
 * and parsed into typed records. Further tests cover the command keys, the dispatch of messages to
 * handlers, and the trace output that hides sensitive fields. Encoder and helper have to agree on
 * the key, the little-endian order and the length prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/net/FrameDecoder.h"
#include "framework/net/NetMsgMgr.h"
#include "framework/net/PacketHandler.h"
#include "framework/net/PacketLog.h"
#include "framework/net/PacketParseHandler.h"
#include "framework/util/ToolMgrBehaviour.h"
#include "net/proto/express.pb.h"
#include "net/proto/login.pb.h"

namespace {

using namespace Vudura;
// Eight characters, the size of a DES key. The helper and the codecs must share it, or the decoded
// block is meaningless.
constexpr const char* KEY = "c0decKey";
using Bytes = std::vector<std::uint8_t>;

// Reads four little-endian bytes, so 20 00 00 00 in hex gives 32. The top byte is widened to
// unsigned before the shift to keep it out of the sign bit of an int. There is no bounds check: at
// + 3 must lie inside the buffer.
std::int32_t I32(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A server frame as the far end makes it: block -> Base64 -> DES -> length prefix.
Bytes ServerFrame(int main, int sub, const std::string& payload) {
    // An eight-byte header comes before the payload: the total size including the header, then
    // main and sub as 16-bit values, low byte first. "first" gives a total of 13, and sub 2000 is
    // stored as D0 07.
    Bytes block(8 + payload.size());
    const auto total = static_cast<std::uint32_t>(block.size());
    for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(total >> (8 * i));
    block[4] = static_cast<std::uint8_t>(main);
    block[5] = static_cast<std::uint8_t>(main >> 8);
    block[6] = static_cast<std::uint8_t>(sub);
    block[7] = static_cast<std::uint8_t>(sub >> 8);
    std::copy(payload.begin(), payload.end(), block.begin() + 8);
    const Bytes cipher = ToolMgrBehaviour::Encrypt(block, KEY);
    Bytes frame(4);
    // The prefix counts its own four bytes, so 24 bytes of cipher text are announced as 28.
    const auto length = static_cast<std::uint32_t>(cipher.size() + 4);
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<std::uint8_t>(length >> (8 * i));
    frame.insert(frame.end(), cipher.begin(), cipher.end());
    return frame;
}

TEST(PacketCodecTest, AnEmptyLoginRequestIsAThirtyTwoByteBlockWithEightAtOffsetTwentyFour) {
    PacketHandler codec(nullptr, KEY);
    Bytes frame;
    const int length = codec.HandlerSend(Packet(0, 1, 12, 100, 1103, Object(), 0), frame);
    EXPECT_EQ(length, static_cast<int>(frame.size()));
    EXPECT_EQ(I32(frame, 0), length);
    // DES works in eight-byte blocks, so what follows the prefix must be a multiple of eight.
    EXPECT_EQ((frame.size() - 4) % 8, 0u);
    const Bytes block = ToolMgrBehaviour::Decrypt(std::span(frame).subspan(4), KEY);
    // Fatal on failure, since the checks below read as far as offset 31.
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(I32(block, 0), 32);
    EXPECT_EQ(I32(block, 8), 1);
    EXPECT_EQ(I32(block, 12), 12);
    // With no payload, the eight bytes from offset 24 to the end are this length and the two
    // 16-bit commands.
    EXPECT_EQ(I32(block, 24), 8);
    EXPECT_EQ(block[28] | block[29] << 8, 100);
    EXPECT_EQ(block[30] | block[31] << 8, 1103);
}

TEST(PacketCodecTest, ServerBlocksDecodeToTimeOrRecordAndBrokenOnesAreDropped) {
    PacketParseHandler parser;
    parser.RegMsgTypeHandler<Platform::Express::FaceReturn>(103, 2000);
    PacketHandler codec(&parser, KEY);
    std::string time(8, '\0');
    const std::int64_t stamp = 1700000000123;
    // Spreads the 64-bit stamp over eight bytes, lowest first, as the decoder has to read it back.
    for (int i = 0; i < 8; ++i) time[i] = static_cast<char>(stamp >> (8 * i));
    auto beat = codec.HandlerRecv(ServerFrame(0, 0, time));
    ASSERT_TRUE(beat);
    EXPECT_EQ(beat->Msg.As<std::int64_t>(), stamp);

    Platform::Express::FaceReturn face;
    face.set_nplayerid(3);
    face.set_nfaceid(9);
    auto packet = codec.HandlerRecv(ServerFrame(103, 2000, face.SerializeAsString()));
    ASSERT_TRUE(packet);
    // The cast holds only because FaceReturn is the type registered for 103/2000.
    EXPECT_EQ(static_cast<const Platform::Express::FaceReturn&>(*packet->Msg.As<NetMessage>()).nfaceid(), 9);

    // Starts after the good packets, so what it captures comes from the frames below.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(codec.HandlerRecv(ServerFrame(103, 2000, "\xff\xff")));                 // not the record
    EXPECT_FALSE(codec.HandlerRecv(ServerFrame(0, 0, "abc")));                            // time cut short
    EXPECT_FALSE(codec.HandlerRecv(Bytes(20, 0x33)));                                     // not our cipher text
    EXPECT_TRUE(log.Contains("PacketHandler"));
    // An unknown command still yields a packet, with no message, and a warning.
    auto unknown = codec.HandlerRecv(ServerFrame(55, 5, "x"));
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->Msg.IsNull());
    EXPECT_TRUE(log.Contains("没有为[nCmdMain=55][nCmdSub=5]注册对应的消息处理Handler"));
}

TEST(PacketCodecTest, FrameDecoderCutsFramesAcrossReadsAndRefusesUnsoundLengths) {
    const Bytes a = ServerFrame(1, 1, "first");
    const Bytes b = ServerFrame(1, 2, "second frame");
    FrameDecoder frames;
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    // The first read ends three bytes into the second frame, short of its four-byte prefix. The
    // decoder must hand out the first frame and keep those three bytes until the rest arrives.
    frames.Append(std::span(both).first(a.size() + 3));
    Bytes frame;
    std::string error;
    ASSERT_EQ(frames.Next(frame, error), FrameDecoder::Result::Frame);
    EXPECT_EQ(frame, a);
    EXPECT_EQ(frames.Next(frame, error), FrameDecoder::Result::NeedMore);
    frames.Append(std::span(both).subspan(a.size() + 3));
    ASSERT_EQ(frames.Next(frame, error), FrameDecoder::Result::Frame);
    EXPECT_EQ(frame, b);

    // 0 and 4 leave no room for cipher text; 11 and 13 leave 7 and 9 bytes, not whole DES blocks.
    // The fifth leaves a whole number of blocks and is refused for size, and the last would be
    // negative if read as signed. Each is refused on the header alone.
    for (std::uint32_t length : {0u, 4u, 11u, 13u, (1u << 20) + 4, 1u << 31}) {
        FrameDecoder bad;
        const Bytes header{static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                           static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
        bad.Append(header);
        EXPECT_EQ(bad.Next(frame, error), FrameDecoder::Result::Bad) << length;
        EXPECT_LE(bad.Buffered(), 4u);
    }
}

TEST(PacketDispatchTest, CommandKeysFirstTypeWinsAndHandlersRunInOrder) {
    // Both values fit (main + 1) * 10000 + sub: 101 * 10000 + 1103 = 1011103, and 0/0 gives 10000.
    EXPECT_EQ(PacketParseHandler::Key(100, 1103), 1011103);
    EXPECT_EQ(PacketParseHandler::Key(0, 0), 10000);
    PacketParseHandler parser;
    parser.RegMsgTypeHandler<Platform::Express::FaceReturn>(103, 2000);
    // A second type for the same command is ignored; the parsed record below is still a
    // FaceReturn.
    parser.RegMsgTypeHandler<Platform::Express::WordsReturn>(103, 2000);
    Platform::Express::FaceReturn face;
    face.set_nplayerid(1);
    face.set_nfaceid(2);
    const std::string body = face.SerializeAsString();
    const Object parsed = parser.Parse(103, 2000, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    EXPECT_EQ(parsed.As<NetMessage>()->GetTypeName(), "Platform.Express.FaceReturn");

    NetMsgMgr msgs;
    std::vector<std::string> calls;
    msgs.RegNetMsgHandler(103, 2000, NetMsgHandler(&calls, "a", [&](const Object& m, std::int64_t t) {
                              calls.push_back("a" + m.ToString() + std::to_string(t));
                          }));
    msgs.RegNetMsgHandler(103, 2000, NetMsgHandler(&calls, "b", [&](const Object& m, std::int64_t t) {
                              calls.push_back("b" + m.ToString() + std::to_string(t));
                          }));
    // A negative main command is refused, so the handler count for it stays at zero.
    msgs.RegNetMsgHandler(-1, 0, NetMsgHandler(&calls, "c", [&](const Object&, std::int64_t) { calls.push_back("c"); }));
    msgs.DispatcherMsgHandler(103, 2000, Object(5), 42);
    // Each entry is the handler's letter, the message 5 and the time 42 run together, in order of
    // registration.
    EXPECT_EQ(calls, (std::vector<std::string>{"a542", "b542"}));
    EXPECT_EQ(msgs.HandlerCount(-1, 0), 0u);
}

TEST(PacketLogTest, PasswordsKeysAndSignaturesShowAsStars) {
    auto login = std::make_shared<Platform::Login::UserLoginReq2>();
    login->set_nplayerid(12);
    login->set_szpassword("hunter22");
    login->set_sztimestamp("1700000000000");
    login->set_szsign("ABCDEF0123");
    login->set_sip("10.0.0.5");
    const std::string json = PacketLog::MessageJson(Object(NetMessage(login)));
    EXPECT_EQ(json.find("hunter22"), std::string::npos);
    EXPECT_EQ(json.find("ABCDEF0123"), std::string::npos);
    EXPECT_NE(json.find("***"), std::string::npos);
    // The address stays readable, so hiding is done field by field and not by blanking the whole
    // record.
    EXPECT_NE(json.find("10.0.0.5"), std::string::npos);
    // Every field is written, and the player id as the varint 12.
    const std::string wire = login->SerializeAsString();
    // 08 is the protobuf tag for field 1 as a varint, and 0C is 12.
    EXPECT_EQ(wire.substr(0, 2), std::string("\x08\x0c", 2));
}

TEST(PacketLogTest, AVerificationCodeIsLeftOutOfTheTrace) {
    auto mobile = std::make_shared<Platform::Login::MobileLoginReq2>();
    mobile->set_szmobile("13812345678");
    mobile->set_ncheckcode(482913);
    mobile->set_nsex(1);
    mobile->set_ndevicetype(1);
    mobile->set_szheadurl("head");
    mobile->set_szdevicename("box");
    mobile->set_ndelicateid(42);
    mobile->set_nchannelcode(7);
    mobile->set_sztimestamp("1700000000000");
    mobile->set_szsign("ABCDEF0123");
    mobile->set_suuid("uuid");
    mobile->set_sip("10.0.0.5");
    const std::string json = PacketLog::MessageJson(Object(NetMessage(mobile)));
    EXPECT_EQ(json.find("482913"), std::string::npos) << json;
    // This name also contains "Code", so finding it shows that hiding does not catch every field
    // with that word, and that the trace is not simply empty.
    EXPECT_NE(json.find("nChannelCode"), std::string::npos) << json;
    // The record itself still carries it.
    EXPECT_EQ(mobile->ncheckcode(), 482913);
}

}  // namespace
