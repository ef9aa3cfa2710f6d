#pragma once

#include <string>
#include <vector>

namespace engine {

// What the computer is connected through, from its network interfaces (getifaddrs).
class NetworkInterfaces {
public:
    enum class Reach { None = 0, LocalArea = 1, CarrierData = 2 };

    struct Interface {
        std::string name;
        bool up = false;        // up and running
        bool loopback = false;
        bool hasAddress = false;  // an IPv4 or IPv6 address
    };

    // A carrier's data network when the only way out is a mobile modem (wwan*, ppp*, wwp*),
    // a local-area network when any other interface is up with an address, None otherwise.
    static Reach Current();
    static Reach Classify(const std::vector<Interface>& interfaces);
    static std::vector<Interface> List();
};

}  // namespace engine
