#pragma once

#include <cstdint>

namespace engine {

// What the last frame cost, for benchmarks and the debug panel.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;      // block instances drawn (inside instanced draws)
    int culled = 0;         // renderers outside every camera's view
    int enclosed = 0;       // blocks walled in by their neighbours, not drawn
    int renderersDrawn = 0; // mesh and sprite renderers drawn, instanced or not
    int picturesRedrawn = 0; // cameras that keep their picture and drew their scene again
    int picturesKept = 0;    // cameras that keep their picture and only copied it
    // Scene passes by what they drew: the whole viewport, only the parts that changed since the
    // last frame, or nothing at all (the picture kept from the last frame still shows them).
    int scenePassesWhole = 0;
    int scenePassesPartial = 0;
    int scenePassesSkipped = 0;
    std::int64_t sceneRedrawnPixels = 0;  // pixels those passes cleared and drew again
    float cpuMs = 0.0f;     // wall time of the render phase on the CPU, GPU work not waited for
};

// What a camera that keeps its picture did since it began keeping it.
struct KeptPictureCounts {
    int redrawn = 0;  // frames it drew its scene again
    int copied = 0;   // frames it only copied the picture it kept
};

// What the block picture arrays did since the window opened: a board whose pictures were
// prepared uploads nothing more while it is played.
struct PictureArrayStats {
    int uploads = 0;     // layers uploaded
    int arraysMade = 0;  // arrays made, each growth or change of layer size making one
    int layers = 0;      // layers the arrays have now, all sizes together
    int layerSide = 0;   // the largest side of their layers now
};

}  // namespace engine
