// libFuzzer target for the server picker's list file: any input gives a list (maybe empty) of
// servers the switch would accept, never a crash, a hang or an unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/net/login/NetWorkSiteList.h"
#include "framework/net/login/ServerAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto sites = Vudura::NetWorkSiteList::Parse(text, "fuzz");
    if (sites.size() > Vudura::NetWorkSiteList::MAX_ENTRIES) std::abort();
    for (const Vudura::NetData& site : sites)
        if (!Vudura::ServerAddress::IsIp(site.ip) || site.prot < 1 || site.prot > 65535 ||
            site.desc.size() > Vudura::NetWorkSiteList::MAX_DESC_BYTES)
            std::abort();
    (void)Vudura::ServerAddress::ParsePort(text);
    return 0;
}
