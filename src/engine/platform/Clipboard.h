#pragma once

#include <string>

namespace engine {

// The desktop's clipboard, through SDL. It needs SDL's video layer (a window is open): without
// one, as in a headless run, setting does nothing and reading gives "" (each logged once).
class Clipboard {
public:
    static bool SetText(const std::string& text);
    static std::string GetText();
};

}  // namespace engine
