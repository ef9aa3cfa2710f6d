#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool VideoReady() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    static bool told = false;
    if (!told) Log::Info("clipboard: no window, so no clipboard in this run");
    told = true;
    return false;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    if (!VideoReady()) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("clipboard: cannot set the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    // One request to the owner: asking first whether there is text would be a second, and a
    // program that serves a single paste is gone by then.
    if (!VideoReady()) return "";
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

}  // namespace engine
