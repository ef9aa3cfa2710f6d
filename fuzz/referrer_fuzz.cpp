// libFuzzer target for the referrer text the login reads from the clipboard: any input gives a
// channel and a referrer that are 0 or a non-negative number named in the text, never a crash
// or a hang, and a text past the size limit gives 0 and 0.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/util/ToolMgrBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int fatherId = -1, channelCode = -1;
    Vudura::ToolMgrBehaviour::GetFatherId(text, fatherId, channelCode);
    if (fatherId < 0 || channelCode < 0) std::abort();
    if (fatherId != 0 && text.find("nPlayerId") == std::string_view::npos) std::abort();
    if (channelCode != 0 && text.find("channelCode") == std::string_view::npos) std::abort();
    if (size > 4096 && (fatherId != 0 || channelCode != 0)) std::abort();
    int again = -1, channelAgain = -1;
    Vudura::ToolMgrBehaviour::GetFatherId(text, again, channelAgain);
    if (again != fatherId || channelAgain != channelCode) std::abort();
    return 0;
}
