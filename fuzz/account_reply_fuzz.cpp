// libFuzzer target for the account web service's replies: hex DES text -> JSON -> the reply
// record and a typed payload. The first byte chooses where the input goes in: 0 as the reply
// text itself, anything else as the plain text, encrypted first, so the JSON reading is reached
// as well as the hex and padding checks.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/net/AccountReply.h"
#include "framework/net/VoInterfaceData.h"
#include "framework/util/ToolMgrBehaviour.h"

namespace {

constexpr const char* KEY = "r3plyK3y";

struct Payload {
    int expires = 0;
    std::string phone;
};
void from_json(const nlohmann::json& j, Payload& p) {
    p.expires = j.at("expires").get<int>();
    p.phone = j.at("phone").get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string text = data[0] == 0 ? rest : Vudura::ToolMgrBehaviour::DESEncrypt(rest, KEY);
    const Vudura::AccountReply reply = Vudura::AccountReply::Read(text, KEY);
    if (!reply.ok) return 0;
    // What PostEnumerator does with ret_data: a payload that does not fit is an error it reports.
    try {
        if (!reply.ret_data.is_null()) (void)reply.ret_data.get<Payload>();
        nlohmann::json whole = {{"ret_code", reply.ret_code}, {"ret_message", reply.ret_message}, {"ret_data", reply.ret_data}};
        (void)whole.get<Vudura::VoInterfaceData<Vudura::VoEmpty>>();
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
