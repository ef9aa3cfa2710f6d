/*
 * Lists the machine's network interfaces and sorts them into one answer: local network, modem
 * only, or nothing usable; a failed listing counts as nothing.
 */
#include "engine/net/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <map>

namespace engine {
namespace {

bool IsModem(const std::string& name) {
    for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::vector<NetworkInterfaces::Interface> NetworkInterfaces::List() {
    std::vector<Interface> found;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return found;
    std::map<std::string, Interface> byName;
    for (ifaddrs* at = all; at; at = at->ifa_next) {
        if (!at->ifa_name) continue;
        // getifaddrs gives an entry per address, so an interface can come several times; its
        // entries are merged by name, and one entry with an IPv4 or IPv6 address is enough.
        Interface& one = byName[at->ifa_name];
        one.name = at->ifa_name;
        one.up = one.up || ((at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING));
        one.loopback = one.loopback || (at->ifa_flags & IFF_LOOPBACK);
        if (at->ifa_addr && (at->ifa_addr->sa_family == AF_INET || at->ifa_addr->sa_family == AF_INET6))
            one.hasAddress = true;
    }
    freeifaddrs(all);
    for (auto& [name, one] : byName) found.push_back(one);
    return found;
}

NetworkInterfaces::Reach NetworkInterfaces::Classify(const std::vector<Interface>& interfaces) {
    bool modem = false;
    for (const Interface& one : interfaces) {
        if (!one.up || one.loopback || !one.hasAddress) continue;
        // One usable interface that is no modem settles it: wlan0 beside wwan0 gives LocalArea,
        // wwan0 alone gives CarrierData.
        if (!IsModem(one.name)) return Reach::LocalArea;
        modem = true;
    }
    return modem ? Reach::CarrierData : Reach::None;
}

NetworkInterfaces::Reach NetworkInterfaces::Current() { return Classify(List()); }

}  // namespace engine
