#pragma once

namespace Vudura {

// Tags that DepthResMgr groups loaded assets under, so one scene's assets go together.
struct ResTagConstants {
    static constexpr const char* GLOBAL = "Global";    // never released
    static constexpr const char* LOGIN = "Login";      // released when the login scene ends
    static constexpr const char* LOADING = "Loading";  // released when the start-up scene ends
    static constexpr const char* HALL = "HALL";        // hall pictures; never released
};

}  // namespace Vudura
