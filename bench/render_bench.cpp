// Frame time of the 3D renderer on a board of picture blocks, in a real (hidden) window: the
// whole engine frame including the buffer swap and a glFinish, so the GPU work is inside the
// figure. Meant for Xvfb with llvmpipe on two cores (see run_render_bench.sh); vsync is off.
//
//   render_bench [--blocks N] [--shape box|pyramid] [--frames F] [--variant NAME] [--capture out.png]
//                [--fill fraction of the width the board spans, 2/3 by default]
//
// Variants: sorted (instanced, opaque front to back), unsorted (instanced, as registered),
// enclosed (sorted, and the blocks with all six neighbours present switched off by the caller),
// single (one draw per block, for comparison). Without --blocks it runs 500 and 1000 blocks.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/res/Material.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

// MakePicture steps through 18 hues and then 5 shapes, so 90 pictures is one full round in which
// no hue and shape pair repeats. Index 90 would look the same as index 0.
constexpr int PICTURES = 90;
constexpr int PICTURE_SIZE = 128;

// Turns a hue from 0 to 1 into a fully saturated RGB colour, without branches. With h = 0, k is
// (5, 3, 1), min(k, 4 - k) is (-1, 1, 1), clamping gives (0, 1, 1), and one minus that is red (1,
// 0, 0). With h = 1/3 the same steps give green.
glm::vec3 Hue(float h) {
    const glm::vec3 k = glm::mod(glm::vec3(5.0f, 3.0f, 1.0f) + h * 6.0f, 6.0f);
    return glm::vec3(1.0f) - glm::clamp(glm::min(k, 4.0f - k), 0.0f, 1.0f);
}

// A picture on a transparent ground, as the game's icons are: a coloured emblem whose shape
// and colours vary with the index.
std::shared_ptr<Texture> MakePicture(int index) {
    const int n = PICTURE_SIZE;
    // Every pixel starts as zero, alpha included, so those the loop skips stay transparent.
    std::vector<std::uint8_t> rgba(size_t(n) * n * 4, 0);
    const glm::vec3 a = Hue(float(index % 18) / 18.0f) * 0.85f;
    // The second hue never equals the first: that would need 6 * index + 5 to be a multiple of 18,
    // and it is not even a multiple of 6. For index 20 the hues are 2/18 and 1/18. The factors
    // here keep each channel between 0.1 and 0.8, so the conversion to bytes cannot overflow.
    const glm::vec3 b = Hue(float((index * 7 + 5) % 18) / 18.0f) * 0.7f + 0.1f;
    const int shape = (index / 18) % 5;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to the range -1 to 1, with the middle of the picture at
            // zero. The first column lands at about -0.996 and the last at 0.996.
            const float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v), angle = std::atan2(v, u);
            float inside = 0.0f;
            glm::vec3 c = a;
            switch (shape) {
                case 0: inside = r < 0.7f; c = r < 0.35f ? b : a; break;
                // A square with vertical stripes. (u + 1) * 4 grows by one every 16 pixels, and
                // the parity of its whole part picks the colour.
                case 1: inside = std::max(std::fabs(u), std::fabs(v)) < 0.62f; c = (int((u + 1) * 4) % 2) ? a : b; break;
                // A flower of five petals: the edge lies between 0.2 and 0.7 from the centre as
                // the cosine swings through five periods around the circle.
                case 2: inside = r < 0.45f + 0.25f * std::cos(5.0f * angle); c = r < 0.25f ? b : a; break;
                case 3: inside = std::fabs(u) + std::fabs(v) < 0.8f; c = v < 0.0f ? a : b; break;
                default: inside = r < 0.72f && r > 0.3f; c = angle > 0.0f ? a : b; break;
            }
            if (inside <= 0.0f) continue;
            std::uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            p[0] = std::uint8_t(c.r * 255);
            p[1] = std::uint8_t(c.g * 255);
            p[2] = std::uint8_t(c.b * 255);
            p[3] = 255;
        }
    return Texture::Create("Pictures/bench " + std::to_string(index), n, n, std::move(rgba));
}

using Cell = std::tuple<int, int, int>;

// Cells on the half-step grid (one cube is two cells wide), as level shapes use them.
std::vector<Cell> MakeShape(int blocks, const std::string& shape) {
    std::vector<Cell> cells;
    if (shape == "pyramid") {
        // Layers shrink by one cube and sit half a cube in, like a stacked tile pyramid.
        int base = 1;
        // Finds the smallest base whose full pyramid holds at least the wanted blocks. For 500, a
        // base of 10 gives 385 and 11 gives 506, so base becomes 11.
        while (true) {
            int total = 0;
            for (int k = base; k > 0; --k) total += k * k;
            if (total >= blocks) break;
            ++base;
        }
        // Fills from the bottom up and stops at the exact count, so only the top can be
        // incomplete. With 500 blocks the layers down to side 4 take 492, the 3 by 3 layer gets
        // the last 8, and nothing sits above it.
        for (int layer = 0; layer < base && int(cells.size()) < blocks; ++layer) {
            const int side = base - layer;
            for (int z = 0; z < side; ++z)
                for (int x = 0; x < side; ++x)
                    if (int(cells.size()) < blocks) cells.emplace_back(layer + 2 * x, 2 * layer, layer + 2 * z);
        }
        return cells;
    }
    // Any shape name other than pyramid ends up here, as a box close to a cube. The lower limit of
    // 1 keeps the division below from dividing by zero when the cube root rounds to 0.
    const int side = std::max(1, int(std::round(std::cbrt(double(blocks)))));
    // Rounds up, so a part layer still gets its place. 500 blocks give side 8 and (500 + 63) / 64
    // = 8 layers, the top one holding 52 of its 64.
    const int layers = (blocks + side * side - 1) / (side * side);
    for (int y = 0; y < layers; ++y)
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
                if (int(cells.size()) < blocks) cells.emplace_back(2 * x, 2 * y, 2 * z);
    return cells;
}

// The handles to one built board. blocks and enclosed run in parallel: entry i of both belongs to
// cell i. The objects are not owned here, and the pointers must not be used once Run has destroyed
// that GameArea.
struct Board {
    GameObject* area = nullptr;
    std::vector<MeshRenderer*> blocks;
    std::vector<bool> enclosed;
};

// Builds the scene tree of one board: GameArea carries the tilt and the scale, Card3DMgr below it
// the starting turn, and the blocks hang under that, centred on the origin. Turning the area
// therefore moves all of them.
Board BuildBoard(const std::vector<Cell>& cells, const std::vector<std::shared_ptr<Material>>& materials) {
    Board board;
    glm::ivec3 lo(100), hi(0);
    for (const auto& [x, y, z] : cells) {
        lo = glm::min(lo, glm::ivec3(x, y, z));
        hi = glm::max(hi, glm::ivec3(x, y, z));
    }
    const glm::vec3 mid = glm::vec3(lo + hi) * 0.5f;
    // The game area's scale for the shape: 350 / the largest distance from the centre.
    float m = 0.0f;
    for (const auto& [x, y, z] : cells) {
        // Adding 1 goes from a block's centre to its upper corner, as a cube is two cells wide.
        // For the 1000 box the cells run from 0 to 18, mid is 9, the farthest corner is (10, 10,
        // 10) and m is 300.
        const glm::vec3 v = glm::vec3(x, y, z) - mid + 1.0f;
        m = std::max(m, glm::dot(v, v));
    }
    // m is a squared distance, hence the root. The 1000 box gets 350 / 17.32, about 20.2, while
    // small boards take the fixed 50.
    const float scale = m < 36.1f ? 50.0f : 350.0f / std::sqrt(m);
    board.area = GameObject::Create("GameArea");
    board.area->transform()->SetLocalEulerAngles({-20, 0, 0});
    board.area->transform()->SetLocalScale(glm::vec3(scale));
    GameObject* manager = GameObject::Create("Card3DMgr", board.area);
    manager->transform()->SetLocalEulerAngles({0, -50, 0});
    std::set<Cell> occupied(cells.begin(), cells.end());
    const float side = BuiltinMeshes::Block()->bounds().size().x;
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto& [x, y, z] = cells[i];
        GameObject* block = GameObject::Create("Card3D_" + std::to_string(i), manager);
        // Half a mesh side per cell, so blocks two cells apart touch face to face.
        block->transform()->SetLocalPosition(side * (glm::vec3(x, y, z) - mid) * 0.5f);
        block->AddComponent<MeshFilter>()->SetSharedMesh(BuiltinMeshes::Block());
        auto* renderer = block->AddComponent<MeshRenderer>();
        // Materials are handed out in turn and start over when there are more blocks than
        // pictures, so block 90 shares its picture with block 0.
        renderer->SetSharedMaterial(materials[i % materials.size()]);
        auto& own = renderer->material();
        own->SetFloat("_SpeuclarPower", 1.0f);
        own->SetFloat("_SpecularScale", 0.6f);
        own->SetFloat("_RimIntensity", 0.0f);
        board.blocks.push_back(renderer);
        // A face neighbour is two cells away on one axis. In a full box of 1000 this marks the
        // inner 8 x 8 x 8 = 512 blocks. In a pyramid it marks none, because each layer is shifted
        // by one cell and no block sits straight above another.
        const bool inside = occupied.count({x - 2, y, z}) && occupied.count({x + 2, y, z}) &&
                            occupied.count({x, y - 2, z}) && occupied.count({x, y + 2, z}) &&
                            occupied.count({x, y, z - 2}) && occupied.count({x, y, z + 2});
        board.enclosed.push_back(inside);
    }
    return board;
}

// A portrait phone view: the camera backs off until the board spans `fill` of the width.
void FrameBoard(Camera& camera, const Board& board, float fill) {
    float distance = 1000.0f;
    // The width on screen shrinks roughly, but not exactly, in inverse proportion to the distance
    // because the board has depth, so the estimate is refined over several passes.
    for (int pass = 0; pass < 4; ++pass) {
        camera.transform()->SetPosition({0, 0, -distance});
        // The clip planes follow the distance, so the board stays between them at whatever scale
        // it was built.
        camera.SetFarClipPlane(distance * 3.0f);
        camera.SetNearClipPlane(distance * 0.05f);
        float lo = 1e9f, hi = -1e9f;
        for (const MeshRenderer* r : board.blocks) {
            const Bounds b = r->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                // The three low bits of corner choose the sign on each axis, which visits all
                // eight corners of the bounds.
                const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
                const float x = camera.WorldToScreenPoint(b.center + sign * b.extents).x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        // Too wide a board pushes the camera back, too narrow a one pulls it in. On a screen 1080
        // wide with fill 2/3 the target is 720 pixels, so a span of 1440 doubles the distance.
        distance *= (hi - lo) / (fill * float(Screen::width()));
    }
}

// Times are in milliseconds. The stats are a copy from the last measured frame, not an average, so
// later draw list builds leave them alone.
struct Result {
    double median, p95, mean;
    double renderCpu;  // mean wall time of the render phase on the CPU
    RenderStats stats;
};

// Steps the engine and times each frame. frames must be at least 1, as the percentiles index into
// the sorted times; main keeps it at 10 or more.
Result Measure(Engine& engine, Board& board, int frames) {
    Renderer& renderer = engine.GetService<Renderer>();
    std::vector<double> times;
    times.reserve(size_t(frames));
    double cpu = 0.0;
    // The 30 frames with a negative index warm things up and are run but not recorded.
    for (int f = -30; f < frames; ++f) {
        // The player turns the board a little every frame, so every block's matrix is new.
        board.area->transform()->Rotate({0, 1, 0}, 0.2f, Space::World);
        // The clock starts after the turn, so the cost of Rotate itself is left out, while the
        // work the new matrices cause in the step is counted.
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.0f / 60.0f);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (f >= 0) {
            times.push_back(ms);
            cpu += double(renderer.stats().cpuMs);
        }
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    Result r;
    r.median = sorted[sorted.size() / 2];
    // The nearest rank: for 300 frames ceil(285) - 1 gives index 284, which leaves 15 slower
    // frames above it.
    r.p95 = sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
    r.mean = 0;
    for (double t : times) r.mean += t;
    r.mean /= double(times.size());
    r.stats = renderer.stats();
    r.renderCpu = cpu / double(times.size());
    return r;
}

// Runs one configuration on a fresh board and returns 0, or 1 if a capture was not written. The
// area is created anew each time, so every variant of a count starts from the same pose and goes
// through the same angles.
int Run(int blocks, const std::string& shape, const std::string& variant, int frames, const char* capture,
        float fill) {
    Engine& engine = *Engine::Current();
    auto roots = engine.ActiveScene()->GetRootGameObjects();
    for (GameObject* root : roots)
        if (root->GetName() == "GameArea") Destroy(root);
    // One frame passes between destroying the old board and building the next, outside any timing.
    engine.Step(1.0f / 60.0f);

    // Kept across calls, so the pictures are generated once, by the first run.
    static std::vector<std::shared_ptr<Material>> materials;
    if (materials.empty())
        for (int i = 0; i < PICTURES; ++i) {
            auto m = std::make_shared<Material>("Material/imageMat " + std::to_string(i + 1), "Block");
            m->SetName("imageMat " + std::to_string(i + 1));
            m->SetMainTexture(MakePicture(i));
            materials.push_back(m);
        }
    Board board = BuildBoard(MakeShape(blocks, shape), materials);
    Camera* camera = Camera::main();
    FrameBoard(*camera, board, fill);

    Renderer& renderer = engine.GetService<Renderer>();
    // The renderer outlives a run, so its options are reset first; otherwise the unsorted setting
    // would carry over into the variants after it. The sorted variant is just these defaults.
    renderer.options() = {};
    int drawn = blocks;
    if (variant == "unsorted") renderer.options().sortOpaque = false;
    if (variant == "single") renderer.options().instancing = false;
    if (variant == "enclosed")
        for (size_t i = 0; i < board.blocks.size(); ++i)
            if (board.enclosed[i]) {
                // Only the renderer is switched off. For the 1000 box this leaves 488 blocks
                // drawn.
                board.blocks[i]->SetEnabled(false);
                --drawn;
            }
    // A capture replaces the measurement: this branch returns before any timing is done.
    if (capture) {
        // Show the states a board goes through: one block selected, a hinted pair.
        auto pickFront = [&](int skip) {
            std::vector<std::pair<float, MeshRenderer*>> byDepth;
            for (MeshRenderer* r : board.blocks)
                byDepth.emplace_back(glm::distance(r->bounds().center, camera->transform()->position()), r);
            // Compares the distance alone, nearest first, so skip 0 is the block closest to the
            // camera.
            std::sort(byDepth.begin(), byDepth.end(), [](auto& a, auto& b) { return a.first < b.first; });
            return byDepth[size_t(skip)].second;
        };
        MeshRenderer* selected = pickFront(0);
        // The glow goes on a clone set on this one block, so the material it was copied from keeps
        // its look.
        auto glow = selected->material()->Clone();
        glow->SetColor("_FresenlColor", glm::vec4(35, 222, 36, 255) / 255.0f);
        glow->SetFloat("_RimIntensity", 1.0f);
        glow->SetFloat("_RimPower", 1.0f);
        glow->SetFloat("_RimScale", 0.6f);
        selected->SetMaterial(glow);
        pickFront(3)->material()->SetColor(glm::vec4(140, 34, 23, 255) / 255.0f);
        pickFront(5)->material()->SetColor(glm::vec4(140, 34, 23, 255) / 255.0f);
        bool ok = false;
        renderer.RequestCapture(capture, [&](bool result) { ok = result; });
        // The capture is only requested above; this frame has to run before ok is read. If the
        // callback does not report success, ok stays false and the run counts as failed.
        engine.Step(1.0f / 60.0f);
        std::printf("capture %s: %s\n", capture, ok ? "written" : "FAILED");
        return ok ? 0 : 1;
    }
    const Result r = Measure(engine, board, frames);
    // The CPU half alone: building the draw list (culling, sorting, batching, hidden faces).
    const auto buildStart = std::chrono::steady_clock::now();
    constexpr int BUILDS = 100;
    for (int i = 0; i < BUILDS; ++i) {
        // Unlike in Measure, the turn is inside the timed span here, so the draw list figure
        // includes it.
        board.area->transform()->Rotate({0, 1, 0}, 0.2f, Space::World);
        renderer.BuildQueue(*camera);
    }
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count() / BUILDS;
    std::printf("%-8s %-8s %5d blocks (%4d drawn): median %6.2f ms  p95 %6.2f ms  mean %6.2f ms | draws %4d  "
                "instances %4d  culled %3d  walled in %3d  render cpu %.2f ms (draw list %.2f ms)\n",
                shape.c_str(), variant.c_str(), blocks, drawn, r.median, r.p95, r.mean, r.stats.drawCalls,
                r.stats.instances, r.stats.culled, r.stats.enclosed, r.renderCpu, buildMs);
    // Flushed per configuration, so each line shows up at once even when the output goes to a pipe
    // or a file.
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {500, 1000};
    std::vector<std::string> variants = {"sorted", "unsorted", "enclosed", "single"};
    std::string shape = "box";
    int frames = 300;
    const char* capture = nullptr;
    float fill = 2.0f / 3.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        // A flag given last, without its value, matches none of these branches and falls through
        // to the usage text with exit code 2.
        if (arg == "--blocks" && next) counts = {std::atoi(argv[++i])};
        else if (arg == "--shape" && next) shape = argv[++i];
        else if (arg == "--frames" && next) frames = std::max(10, std::atoi(argv[++i]));
        else if (arg == "--variant" && next) variants = {argv[++i]};
        else if (arg == "--capture" && next) capture = argv[++i];
        else if (arg == "--fill" && next) fill = float(std::atof(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--blocks N] [--shape box|pyramid] [--frames F] "
                                 "[--variant sorted|unsorted|enclosed|single] [--capture out.png] [--fill fraction]\n", argv[0]);
            return 2;
        }
    }
    SdlBackendOptions options;
    options.title = "render bench";
    options.hidden = true;
    // With vsync on, the buffer swap would wait for the display and hide the real frame time.
    options.vsync = false;
    auto backend = SdlBackend::Create(options);
    if (!backend) {
        std::fprintf(stderr, "no GL window (run under xvfb-run)\n");
        return 1;
    }
    // Needs the GL context, so it comes after the backend is created. glGetString can return null,
    // which is printed as a question mark.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("GL renderer: %s, drawable %d x %d, %d frames each\n", renderer ? renderer : "?", Screen::width(),
                Screen::height(), frames);
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    GameObject* eye = GameObject::Create("Main Camera");
    // Run finds the camera through Camera::main(). It is made once and stays for all runs, since
    // only roots named GameArea are destroyed between them.
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetBackgroundColor({0.16f, 0.22f, 0.30f, 1.0f});
    int status = 0;
    for (int count : counts)
        for (const std::string& variant : variants) {
            // A capture is taken for the first variant only, once per block count.
            if (capture && variant != variants.front()) continue;
            // Run returns 0 or 1, so one failure makes the exit code 1 while the remaining runs
            // still go ahead.
            status |= Run(count, shape, variant, frames, capture, fill);
        }
    return status;
}
