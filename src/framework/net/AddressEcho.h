#pragma once

#include <string>

namespace Vudura {

// The one start-up request to the address-echo service: its plain-text answer, without "\n",
// becomes AppBaseDataVO::RealIp. It runs beside start-up and never holds it up; a failure only
// leaves RealIp as it was.
class AddressEcho {
public:
    // Nothing when url is empty (the setting is off).
    static void Request(const std::string& url);
    // The answer as RealIp takes it, or "" (logged) when it cannot be an address: longer than
    // an address could be, or holding control characters or spaces.
    static std::string Accept(const std::string& answer);
};

}  // namespace Vudura
