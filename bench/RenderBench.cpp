// Frame building for the worst-case scene (40 soldiers, 400 bullets, 200 zombies, 20 columns,
// labels, trails) against the least any renderer must do: one matrix per visible object.
// The steady frame must not allocate.
#include "AllocCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/NullRenderer.h"
#include "Platform/Render/RenderFrameBuilder.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Fills a scene with mesh objects, some with labels or trails, and measures turning it into a
// RenderFrame and drawing that through NullRenderer. Before each timed pass the bullets move and
// the engine runs a frame, both outside the measured span. The builder, frame and renderer are
// kept across passes, so storage grown in the warm-up can serve the timed ones. The yardstick is
// collecting one world matrix for every enabled MeshRenderer.
MeshRenderer* Mesh(PrimitiveType type, Vector3 at) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = type;
    return r;
}

// Appends only the bullets' transforms to moving; everything else keeps the position given here.
void BuildWorstCase(std::vector<Transform*>& moving) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 9, -9});
    cam->transform()->SetEulerAngles({32, 0, 0});
    cam->AddComponent<Camera>();
    // Ten to a row: i = 39 stands at x = 9 * 0.8 - 3.6 = 3.6, z = 3, and its label is 2 << 9 =
    // 1024.
    for (int i = 0; i < 40; ++i)
        Mesh(PrimitiveType::Capsule, {(i % 10) * 0.8f - 3.6f, 1, static_cast<float>(i / 10)})
            ->gameObject()
            ->AddComponent<TextMesh>()
            ->text = std::to_string(2 << (i % 10));
    // Twenty to a row, with i / 20 as integer division: i = 399 lands at x = 3.8, z = 5 + 19 * 1.2
    // = 27.8.
    for (int i = 0; i < 400; ++i) {
        MeshRenderer* b = Mesh(PrimitiveType::Sphere, {(i % 20) * 0.4f - 3.8f, 1, 5.0f + (i / 20) * 1.2f});
        b->gameObject()->AddComponent<TrailRenderer>();
        moving.push_back(b->transform());
    }
    for (int i = 0; i < 200; ++i)
        Mesh(PrimitiveType::Capsule, {(i % 20) * 0.4f - 3.8f, 1, 40.0f + (i / 20) * 0.8f});
    for (int i = 0; i < 20; ++i)
        Mesh(PrimitiveType::Cylinder, {(i % 4) * 2.4f - 3.6f, 1.5f, 12.0f + (i / 4) * 5.0f})
            ->gameObject()
            ->AddComponent<TextMesh>()
            ->text = std::to_string(100 + i);
}

void BM_Render_BuildWorstCase(benchmark::State& state) {
    Engine engine;
    std::vector<Transform*> moving;
    BuildWorstCase(moving);
    RenderFrameBuilder builder;
    RenderFrame frame;
    NullRenderer renderer;
    std::vector<Matrix4x4> baseline;
    // The scene holds 40 + 400 + 200 + 20 = 660 meshes, so 700 slots keep push_back from
    // reallocating inside the timed baseline.
    baseline.reserve(700);
    auto step = [&] {
        for (Transform* t : moving)
            t->Translate({0, 0, 0.05f});
        engine.Frame(1.0f / 60);
    };
    for (int i = 0; i < 20; ++i) { // trails fill, storage reaches its size
        step();
        builder.Build(frame);
    }
    double ours = 0, base = 0;
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        // Opened after the step and read before the baseline, so it counts only building and
        // drawing.
        AllocCounter::Scope scope;
        auto t0 = Clock::now();
        builder.Build(frame);
        renderer.BeginFrame({540, 960});
        renderer.DrawScene(frame);
        auto t1 = Clock::now();
        allocs += scope.Allocations();
        // Clearing keeps the reserved capacity for the next pass.
        baseline.clear();
        const auto& all = MeshRenderer::enabledRenderers();
        for (size_t i = 0; i < all.size(); ++i)
            baseline.push_back(all[i]->transform()->localToWorldMatrix());
        benchmark::DoNotOptimize(baseline.data());
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    // If building and drawing take 600 us and the matrices 200 us, the ratio is 3.
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
}
BENCHMARK(BM_Render_BuildWorstCase)->Unit(benchmark::kMicrosecond);
} // namespace
