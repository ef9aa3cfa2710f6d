#include "framework/net/AddressEcho.h"

#include "engine/core/Log.h"
#include "framework/net/AppBaseDataVO.h"
#include "framework/res/WWWLoaderHelper.h"

namespace Vudura {

std::string AddressEcho::Accept(const std::string& answer) {
    std::string address;
    for (char c : answer)
        if (c != '\n') address += c;
    if (!address.empty() && address.back() == '\r') address.pop_back();
    // The address travels on into login messages, so a page of HTML or a binary answer from a
    // misconfigured service stops here.
    bool plain = !address.empty() && address.size() <= 64;
    for (unsigned char c : address) plain = plain && c > ' ' && c < 0x7F;
    if (!plain) {
        engine::Log::Warning("address echo: the answer is not an address (" + std::to_string(answer.size()) +
                             " bytes); RealIp stays as it was");
        return {};
    }
    return address;
}

void AddressEcho::Request(const std::string& url) {
    if (url.empty()) return;
    WWWLoaderHelper::GetEnumerator(
        url,
        [](const std::string& text) {
            std::string address = Accept(text);
            if (address.empty()) return;
            AppBaseDataVO::Ins().RealIp = address;
            engine::Log::Info("---------->  获取到了自己的外网ip:" + address);
        },
        nullptr);
}

}  // namespace Vudura
