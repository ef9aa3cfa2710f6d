// What the interface toolkit adds on the CPU per frame for a screen of 500 elements (sliced
// panels, pictures, texts and buttons with labels, a scrolling list clipped by a mask): the
// canvas's layout pass over the tree and the draw submission into the 2D layer's batch.
// Headless, so no driver time is in it; the budget for a screen is 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/res/Sprite.h"
#include "engine/res/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

RectTransform* Place(GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    RectTransform* rt = RectTransform::Require(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// 100 rows of five elements each: a sliced panel, an icon, a label, a button and its caption.
// Half the rows sit in a masked scrolling list.
struct Screen500 {
    Engine engine;
    Canvas* canvas = nullptr;
    std::vector<Text*> labels;
    int elements = 0;

    Screen500() {
        Log::SetQuiet(true);
        Screen::Set(WIDTH, HEIGHT);
        std::vector<std::uint8_t> pixels(256 * 256 * 4, 200);
        auto texture = Texture::Create("Atlas", 256, 256, std::move(pixels));
        auto panel = Sprite::Create(texture, {0, 0, 64, 64}, glm::vec2(0.5f), {12, 12, 12, 12});
        auto icon = Sprite::Create(texture, {64, 0, 32, 32});
        auto button = Sprite::Create(texture, {96, 0, 64, 32}, glm::vec2(0.5f), {8, 8, 8, 8});

        GameObject* root = GameObject::Create("Canvas3");
        root->AddComponent<RectTransform>();
        root->AddComponent<CanvasScaler>();
        canvas = root->AddComponent<Canvas>();
        GameObject* list = GameObject::Create("List", root);
        Place(list, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
        list->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("Content", list);
        Place(content, {0, 1}, {1, 1}, {0, 0}, {0, 50 * 120.0f});

        const char* words[] = {"Level ", "<color=#FFD700>Gold</color> x", "\xE9\x87\x91\xE5\xB8\x81 ", "Stars "};
        for (int i = 0; i < 100; ++i) {
            const bool inList = i >= 50;
            GameObject* parent = inList ? content : root;
            const float y = inList ? -60.0f - 120.0f * (i - 50) : 60.0f + 36.0f * i;
            GameObject* row = GameObject::Create("Row", parent);
            if (inList)
                Place(row, {0, 1}, {1, 1}, {0, y}, {-20, 110});
            else
                Place(row, {0, 0}, {0.5f, 0}, {0, y}, {-20, 34});
            Image* back = row->AddComponent<Image>();
            back->SetSprite(panel);
            back->SetType(ImageType::Sliced);

            GameObject* iconObject = GameObject::Create("Icon", row);
            Place(iconObject, {0, 0.5f}, {0, 0.5f}, {30, 0}, {28, 28});
            iconObject->AddComponent<Image>()->SetSprite(icon);

            GameObject* labelObject = GameObject::Create("Label", row);
            Place(labelObject, {0, 0}, {1, 1}, {40, 0}, {-200, 0});
            Text* label = labelObject->AddComponent<Text>();
            label->SetText(std::string(words[i % 4]) + std::to_string(i * 37 % 1000));
            label->SetFontSize(24);
            label->SetAlignment(TextAnchor::MiddleLeft);
            labels.push_back(label);

            GameObject* buttonObject = GameObject::Create("Button", row);
            Place(buttonObject, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {100, 30});
            Image* frame = buttonObject->AddComponent<Image>();
            frame->SetSprite(button);
            frame->SetType(ImageType::Sliced);
            buttonObject->AddComponent<Button>();

            GameObject* captionObject = GameObject::Create("Caption", buttonObject);
            Place(captionObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
            Text* caption = captionObject->AddComponent<Text>();
            caption->SetText("Go");
            caption->SetFontSize(20);
            caption->SetAlignment(TextAnchor::MiddleCenter);
            elements += 5;
        }
        // Warm the glyph pages and the kept layouts, as any frame after the first finds them.
        engine.Step(1.0f / 60.0f);
    }
};

// One frame's toolkit work: layout and draw submission through the canvas's 2D drawer.
void BM_UiLayoutAndDraw500(benchmark::State& state) {
    Screen500 screen;
    Renderer2D& layer = *Renderer2D::Current();
    for (auto _ : state) {
        layer.BuildFrame(WIDTH, HEIGHT);
        benchmark::DoNotOptimize(layer.Frame().Vertices().data());
    }
    state.counters["elements"] = screen.elements;
    state.counters["quads"] = layer.Frame().Stats().quadsDrawn;
    state.counters["drawCalls"] = layer.Frame().Stats().drawCalls;
}
BENCHMARK(BM_UiLayoutAndDraw500)->Unit(benchmark::kMicrosecond);

// The same with a tenth of the labels changing every frame (counters, clocks): those lay out
// again.
void BM_UiLayoutAndDraw500ChangingTexts(benchmark::State& state) {
    Screen500 screen;
    Renderer2D& layer = *Renderer2D::Current();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < screen.labels.size(); i += 10)
            screen.labels[i]->SetText("Time " + std::to_string((frame + int(i)) % 1000));
        layer.BuildFrame(WIDTH, HEIGHT);
        benchmark::DoNotOptimize(layer.Frame().Vertices().data());
    }
}
BENCHMARK(BM_UiLayoutAndDraw500ChangingTexts)->Unit(benchmark::kMicrosecond);

// The layout pass alone, as a hit test runs it.
void BM_UiLayout500(benchmark::State& state) {
    Screen500 screen;
    for (auto _ : state) {
        screen.canvas->UpdateLayout();
        benchmark::DoNotOptimize(screen.canvas->Frame().Items().data());
    }
}
BENCHMARK(BM_UiLayout500)->Unit(benchmark::kMicrosecond);

// A pointer hit test over the whole screen (layout included).
void BM_UiRaycast500(benchmark::State& state) {
    Screen500 screen;
    EventSystem& events = *EventSystem::current();
    float x = 0;
    for (auto _ : state) {
        x = x > WIDTH ? 0 : x + 7;
        benchmark::DoNotOptimize(events.Raycast({x, 900}).gameObject);
    }
}
BENCHMARK(BM_UiRaycast500)->Unit(benchmark::kMicrosecond);

}  // namespace
