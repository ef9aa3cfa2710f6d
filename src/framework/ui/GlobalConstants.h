#pragma once

namespace Vudura {

class GlobalConstants {
public:
    // Seconds a popup takes to open and to close when its notification carries no body.
    static constexpr float DEFAULT_SHOW_DURATION = 0.35f;
    static constexpr float DEFAULT_HIDE_DURATION = 0.15f;
};

}  // namespace Vudura
