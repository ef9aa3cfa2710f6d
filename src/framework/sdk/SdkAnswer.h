#pragma once

#include <string>

namespace Vudura {

// One answer of the platform to the game: the receiver's message name and its text. A desktop
// platform posts these through the local message queue, so they arrive on the next frame as a
// phone's native side would deliver them.
struct SdkAnswer {
    std::string name;
    std::string text;
};

}  // namespace Vudura
