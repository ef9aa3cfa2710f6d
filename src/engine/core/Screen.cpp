#include "engine/core/Screen.h"

namespace engine {
namespace {
// Portrait phone proportions by default, the shape the game is laid out for.
int g_width = 540;
int g_height = 960;
float g_dpi = 96.0f;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
float Screen::dpi() { return g_dpi; }
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::Set(int width, int height, float dpi) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    g_dpi = dpi;
}
void Screen::SetFullScreen(bool fullScreen) { g_fullScreen = fullScreen; }

}  // namespace engine
