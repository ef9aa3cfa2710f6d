// libFuzzer target for every record the client receives from the game server: each body is
// parsed as each received type and printed through the masked packet log.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/net/Packet.h"
#include "framework/net/PacketLog.h"
#include "net/proto/express.pb.h"
#include "net/proto/login.pb.h"
#include "net/proto/user.pb.h"

namespace {

template <class T>
void Try(const std::uint8_t* data, std::size_t size) {
    auto record = std::make_shared<T>();
    if (record->ParseFromArray(data, static_cast<int>(size)))
        Vudura::PacketLog::MessageJson(Vudura::Object(Vudura::NetMessage(record)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Platform;
    Try<Login::MobileReturn2>(data, size);
    Try<Login::YoukeReturn2>(data, size);
    Try<Login::WeiXinReturn>(data, size);
    Try<Login::WeiXinReturn2>(data, size);
    Try<Login::YoukeReturn>(data, size);
    Try<Login::BackToGameReturn>(data, size);
    Try<Login::RobertCreateReturn>(data, size);
    Try<Login::RobertLoginReturn>(data, size);
    Try<Login::RebortGetOneSvrInfoReturn>(data, size);
    Try<Login::CreateOrLoginErrorReturn>(data, size);
    Try<User::BankerOnListReturn>(data, size);
    Try<User::PlayerBasinInfoUpdateReturn>(data, size);
    Try<User::NoticeMsg>(data, size);
    Try<Express::FaceReturn>(data, size);
    Try<Express::WordsReturn>(data, size);
    Try<Express::VoiceReturn>(data, size);
    Try<Express::InterActReturn>(data, size);
    return 0;
}
