// UI frame costs: building the draw list of a full menu against a hand-written loop that
// emits the same quads from precomputed rectangles and the same text items with their runs,
// and its steady-state allocations.
#include "AllocCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"
#include "Platform/UI/UiDrawList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Three layers, each with panels of icons and labels: about the size of the main menu.
void BuildMenu() {
    for (int layer = 0; layer < 3; ++layer) {
        GameObject* go = GameObject::Create("Layer");
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = layer;
        for (int panel = 0; panel < 4; ++panel) {
            GameObject* p = GameObject::Create("Panel", go->transform());
            p->AddComponent<RectTransform>()->Stretch();
            for (int i = 0; i < 16; ++i) {
                GameObject* item = GameObject::Create("Item", p->transform());
                auto* rt = item->AddComponent<RectTransform>();
                rt->SetSizeDelta({120, 120});
                rt->SetAnchoredPosition(
                    {static_cast<float>(i % 4) * 150 - 225, static_cast<float>(i / 4) * 150});
                item->AddComponent<Image>()->color = Color(1, 1, 1, 0.9f);
                GameObject* label = GameObject::Create("Label", item->transform());
                label->AddComponent<RectTransform>()->SetSizeDelta({120, 40});
                label->AddComponent<UIText>()->SetText("<color=#FFCC00>12</color>K");
            }
        }
    }
}

void BM_UI_BuildDrawList(benchmark::State& state) {
    Engine engine;
    InputFeed::SetScreenSize({1080, 1920});
    BuildMenu();
    UiDrawList list;
    BuildUiDrawList(list); // warm: storage grows once

    // Baseline: the same quads from rectangles known in advance and the same text items with
    // their runs copied from a prepared list: no layout, hierarchy walk or rich-text lookup.
    std::vector<Rect> rects;
    std::vector<UiDrawItem> texts;
    std::vector<UiTextRun> textRuns;
    for (const UiDrawItem& item : list.items) {
        if (item.kind == UiDrawKind::Mesh) {
            rects.push_back({0, 0, 120, 120});
            continue;
        }
        UiDrawItem t = item;
        t.firstRun = static_cast<uint32_t>(textRuns.size());
        for (uint32_t r = 0; r < item.runCount; ++r)
            textRuns.push_back(list.runs[item.firstRun + r]);
        texts.push_back(t);
    }
    UiDrawList plain;
    plain.vertices.reserve(list.vertices.size());
    plain.items.reserve(list.items.size());
    plain.runs.reserve(list.runs.size());

    double ours = 0, base = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        AllocCounter::Scope scope;
        BuildUiDrawList(list);
        allocs += scope.Allocations();
        auto t1 = Clock::now();
        plain.Clear();
        for (const Rect& r : rects) {
            UiDrawItem item;
            item.firstVertex = static_cast<uint32_t>(plain.vertices.size());
            Vector2 c[4] = {
                {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
            for (int k : {0, 1, 2, 0, 2, 3})
                plain.vertices.push_back({c[k], {0, 0}, Color::white()});
            item.vertexCount = 6;
            plain.items.push_back(item);
        }
        for (const UiDrawItem& t : texts) {
            UiDrawItem item = t;
            item.firstRun = static_cast<uint32_t>(plain.runs.size());
            for (uint32_t r = 0; r < t.runCount; ++r)
                plain.runs.push_back(textRuns[t.firstRun + r]);
            plain.items.push_back(item);
        }
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(list.items.data());
        benchmark::DoNotOptimize(plain.items.data());
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["items"] = static_cast<double>(list.items.size());
    state.counters["text_items"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_UI_BuildDrawList);
} // namespace
