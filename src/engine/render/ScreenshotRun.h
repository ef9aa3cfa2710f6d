#pragma once

#include <string>

namespace engine {

class Engine;

// The `--screenshot FILE` run of a program on the engine: steps `frames` frames of `dt` in a
// window and saves the last one as a PNG. False (and a log line) without a window or when the
// picture could not be written.
bool RunScreenshot(Engine& engine, int frames, float dt, const std::string& path);

}  // namespace engine
