// What one frame of the interface costs on the CPU: layout of every text, nine-slicing,
// fills and batching of a screen of 500 elements (a third each pictures, sliced panels and
// texts, some inside scrolling clips). Headless, so it is the layer's own cost without the
// driver; the budget for a screen is 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"

namespace {

using namespace engine;

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

std::shared_ptr<Texture> Atlas(const std::string& name) {
    std::vector<std::uint8_t> pixels(256 * 256 * 4, 200);
    return Texture::Create(name, 256, 256, std::move(pixels));
}

struct Screen500 {
    std::vector<std::shared_ptr<Sprite>> icons;
    std::vector<std::shared_ptr<Sprite>> panels;
    std::vector<std::string> labels;
    std::vector<TextLayoutResult> kept;  // for the variant that lays texts out once
    float shift = 0.0f;                  // every element moved right by this many pixels

    Screen500() {
        auto hall = Atlas("Hall");
        auto common = Atlas("Common");
        for (int i = 0; i < 8; ++i)
            icons.push_back(Sprite::Create(i % 2 ? hall : common, {float(i * 32), 0, 32, 32}));
        for (int i = 0; i < 4; ++i)
            panels.push_back(Sprite::Create(common, {float(i * 64), 64, 64, 64}, glm::vec2(0.5f), {12, 12, 12, 12}));
        const char* words[] = {"Level ", "<color=#FFD700>Gold</color> x", "\xE9\x87\x91\xE5\xB8\x81 ", "Stars ",
                               "Next level in ", "\xE7\xAC\xAC", "Score: "};
        for (int i = 0; i < 170; ++i) labels.push_back(std::string(words[i % 7]) + std::to_string(i * 37 % 1000));
    }

    // Four scrolling columns of list rows: a panel, an icon and a label each, every ten rows
    // inside a clip of their own as well.
    void Draw(Painter2D& p, bool relayout) {
        const TextStyle style = LabelStyle();
        int element = 0, label = 0;
        for (int row = 0; element < 500; ++row) {
            const int column = row / ROWS, inColumn = row % ROWS;
            const float x = float(column * COLUMN) + shift, y = float(HEIGHT - ROW - inColumn * ROW);
            if (inColumn == 0) p.PushClip({x, 0, float(COLUMN), float(HEIGHT)});
            if (inColumn % 10 == 0) p.PushClip({x, y + ROW - 10 * ROW, float(COLUMN), 10.0f * ROW});
            p.DrawSliced(panels[row % panels.size()].get(), {x + 2, y, COLUMN - 4.0f, ROW - 1.0f}, {1, 1, 1, 0.9f}, 0.5f);
            ++element;
            const ScreenRect icon{x + 4, y + 2, 16, 16};
            if (row % 6 == 0)
                p.DrawFilled(icons[row % icons.size()].get(), icon, {1, 1, 1, 1}, {FillMethod::Radial360, 2, 0.6f, true});
            else
                p.DrawSprite(icons[row % icons.size()].get(), icon, {1, 1, 1, 1});
            ++element;
            const ScreenRect rect{x + 22, y, COLUMN - 26.0f, float(ROW)};
            if (relayout)
                p.DrawText(labels[label % labels.size()], style, rect);
            else
                p.DrawLayout(kept[label % kept.size()], {rect.x, rect.y});
            ++label;
            ++element;
            if (inColumn % 10 == 9 || inColumn == ROWS - 1 || element >= 500) p.PopClip();
            if (inColumn == ROWS - 1 || element >= 500) p.PopClip();
        }
    }

    static TextStyle LabelStyle() {
        TextStyle style;
        style.pixelSize = 14;
        style.alignX = TextAlignX::Centre;
        style.alignY = TextAlignY::Middle;
        return style;
    }
    static constexpr int ROW = 20;
    static constexpr int ROWS = HEIGHT / ROW;  // 48
    static constexpr int COLUMN = WIDTH / 4;   // 135
};

void Run(benchmark::State& state, bool relayout) {
    Log::SetQuiet(true);
    Renderer2D layer;
    Screen500 screen;
    if (!relayout) {
        for (const std::string& text : screen.labels) {
            screen.kept.emplace_back();
            layer.Text().Layout(text, Screen500::LabelStyle(), {0, 0, Screen500::COLUMN - 26.0f, float(Screen500::ROW)},
                                screen.kept.back());
        }
    }
    layer.AddDrawer(0, [&](Painter2D& p) { screen.Draw(p, relayout); });
    layer.BuildFrame(WIDTH, HEIGHT);  // the first frame rasterises the glyphs
    for (auto _ : state) {
        layer.BuildFrame(WIDTH, HEIGHT);
        benchmark::DoNotOptimize(layer.Frame().Vertices().data());
    }
    const Batch2DStats& stats = layer.Frame().Stats();
    state.counters["quads"] = stats.quadsDrawn;
    state.counters["culled"] = stats.quadsCulled;
    state.counters["batches"] = stats.drawCalls;
    state.counters["glyphs_cached"] = layer.Glyphs().GlyphCount();
    state.SetItemsProcessed(state.iterations() * 500);
}

void BM_Frame500_LayoutEveryFrame(benchmark::State& state) { Run(state, true); }
void BM_Frame500_KeptLayouts(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_Frame500_LayoutEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame500_KeptLayouts)->Unit(benchmark::kMicrosecond);

// What changes from one frame to the next in a window variant.
enum class Change { Nothing, OneText, Everything };

// The same screen in a window (run under Xvfb): the whole frame through the engine, with the
// 2D layer's build and GL submission times as counters. Skipped without a display. `retained`
// < 0 leaves the layer as the environment sets it; 0 draws straight, 1 through its picture.
void RunWindow(benchmark::State& state, Change change, int retained) {
    Log::SetQuiet(true);
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    SdlBackendOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.hidden = true;
    options.vsync = false;
    auto backend = SdlBackend::Create(options);
    if (!backend) {
        state.SkipWithError("no GL window");
        return;
    }
    EngineConfig config;
    config.backend = std::move(backend);
    Engine engine(std::move(config));
    Renderer2D& layer = engine.GetService<Renderer2D>();
    if (retained >= 0) layer.SetRetained(retained == 1);
    Screen500 screen;
    const std::string firstLabel = screen.labels[0];
    layer.AddDrawer(0, [&](Painter2D& p) { screen.Draw(p, true); });
    engine.Step(1.0f / 60.0f);
    double build = 0.0, submit = 0.0, redrawn = 0.0, composited = 0.0;
    int uploads = 0, skipped = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        if (change == Change::OneText) screen.labels[0] = firstLabel + std::to_string(frame % 10);
        if (change == Change::Everything) screen.shift = float(frame % 2);
        engine.Step(1.0f / 60.0f);
        build += layer.Stats().buildMs;
        submit += layer.Stats().submitMs;
        uploads += layer.Stats().uploads;
        redrawn += double(layer.Stats().redrawnPixels);
        composited += double(layer.Stats().compositedPixels);
        skipped += layer.Stats().skipped ? 1 : 0;
    }
    const double frames = double(state.iterations());
    state.counters["uploads"] = uploads;
    state.counters["build_ms"] = build / frames;
    state.counters["submit_ms"] = submit / frames;
    state.counters["draw_calls"] = layer.Stats().drawCalls;
    // Shares of the screen: redrawn into the layer's picture, and put over the scene.
    state.counters["redrawn"] = redrawn / frames / double(WIDTH * HEIGHT);
    state.counters["composited"] = composited / frames / double(WIDTH * HEIGHT);
    state.counters["skipped"] = skipped / frames;
    // Pixels covered by the frame's quads over the screen's pixels: what the rasteriser fills.
    double covered = 0.0;
    const auto& vertices = layer.Frame().Vertices();
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
        const glm::vec2 a = vertices[q].position, b = vertices[q + 1].position, c = vertices[q + 2].position;
        covered += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    state.counters["overdraw"] = covered / double(WIDTH * HEIGHT);
}

void BM_Frame500_Window(benchmark::State& state) { RunWindow(state, Change::Nothing, -1); }
// The CPU column counts every thread of the process: the rasteriser's threads fill the pixels,
// and on a busy machine their work is a steadier figure than the wall clock.
BENCHMARK(BM_Frame500_Window)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The argument: 0 draws straight onto the scene, 1 through the layer's own picture.
void BM_Frame500_WindowStill(benchmark::State& state) { RunWindow(state, Change::Nothing, int(state.range(0))); }
void BM_Frame500_WindowOneText(benchmark::State& state) { RunWindow(state, Change::OneText, int(state.range(0))); }
void BM_Frame500_WindowAllMove(benchmark::State& state) { RunWindow(state, Change::Everything, int(state.range(0))); }
BENCHMARK(BM_Frame500_WindowStill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Frame500_WindowOneText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Frame500_WindowAllMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_LayoutParagraph(benchmark::State& state) {
    Log::SetQuiet(true);
    FontLibrary fonts;
    GlyphCache glyphs;
    TextLayout layout(fonts, glyphs);
    TextStyle style;
    style.pixelSize = 24;
    const std::string text =
        "Match the pairs before the clock runs out. <color=#FF4040>Three stars</color> for a clean board! "
        "\xE5\x8C\xB9\xE9\x85\x8D\xE7\x9B\xB8\xE5\x90\x8C\xE7\x9A\x84\xE6\x96\xB9\xE5\x9D\x97\xEF\xBC\x8C"
        "\xE8\xB5\xA2\xE5\x8F\x96\xE6\x98\x9F\xE6\x98\x9F\xE3\x80\x82";
    TextLayoutResult result;
    layout.Layout(text, style, {0, 0, 400, 300}, result);
    for (auto _ : state) {
        layout.Layout(text, style, {0, 0, 400, 300}, result);
        benchmark::DoNotOptimize(result.glyphs.data());
    }
    state.counters["lines"] = double(result.lines.size());
    state.SetItemsProcessed(state.iterations() * int64_t(result.text.size()));
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
