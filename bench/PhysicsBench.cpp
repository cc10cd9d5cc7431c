// One physics step of a busy level: 1,000 bullets (small trigger bodies), 200 kinematic
// zombie capsules, 60 static boxes and 30 dynamic pieces. Compared in the same run with the
// scene on bare Bullet (`ratio`) and with a hand-written loop testing bullets against zombies
// bucketed in 1-unit slices of the road (`ratio_limit`).
#include "AllocCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BareBulletScene.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// Every side advances by this same step, 50 steps to a simulated second.
constexpr float kDt = 0.02f;

// The seed is fixed, so each run gets the same layout, and all three scenes are built from one
// copy of it.
PhysicsBenchLayout MakeLayout() {
    PhysicsBenchLayout l;
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        // The unsigned product wraps modulo 2^32 by design. Dropping the low 8 bits leaves 24,
        // which a float holds exactly, so the fraction lies in [0, 1). A fraction of 0.5 turns
        // next(-4, 4) into 0.
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Values inside braces are evaluated left to right, so x is drawn before z. Adding, removing
    // or reordering draws changes every position that follows.
    for (int i = 0; i < 1000; ++i)
        l.bullets.push_back({next(-4, 4), 1, next(0, l.roadLength)});
    for (int i = 0; i < 200; ++i)
        l.zombies.push_back({next(-4, 4), 0.9f, next(0, l.roadLength)});
    // Walls come in facing pairs at x = -6 and 6, one pair every 3.3 units: walls 2 and 3 stand at
    // z = 3.3, the last pair at 95.7.
    for (int i = 0; i < 60; ++i)
        l.statics.push_back({i % 2 ? 6.0f : -6.0f, 1, static_cast<float>(i / 2) * 3.3f});
    // Each piece starts above one of the first 30 walls, so the walls must be filled in first and
    // number at least 30.
    for (int i = 0; i < 30; ++i)
        l.pieces.push_back({l.statics[size_t(i)].x, 2.5f, l.statics[size_t(i)].z});
    return l;
}

// The same scene as game objects in the engine.
struct EngineScene {
    // Declared first so that it exists before the constructor body creates objects. The transform
    // lists below only point at those objects and do not own them.
    Engine engine;
    std::vector<Transform*> bullets, zombies;
    float length;

    explicit EngineScene(const PhysicsBenchLayout& l) : length(l.roadLength) {
        for (const Vector3& at : l.bullets) {
            GameObject* go = GameObject::Create("Bullet");
            go->transform()->SetPosition(at);
            auto* s = go->AddComponent<SphereCollider>();
            s->SetRadius(l.bulletRadius);
            s->SetIsTrigger(true);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetVelocity({0, 0, l.bulletSpeed});
            bullets.push_back(go->transform());
        }
        for (const Vector3& at : l.zombies) {
            GameObject* go = GameObject::Create("Zombie");
            go->transform()->SetPosition(at);
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetRadius(l.zombieRadius);
            c->SetHeight(l.zombieHeight);
            go->AddComponent<Rigidbody>()->SetIsKinematic(true);
            zombies.push_back(go->transform());
        }
        for (const Vector3& at : l.statics) {
            GameObject* go = GameObject::Create("Wall");
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->SetSize(l.staticSize);
        }
        for (const Vector3& at : l.pieces) {
            GameObject* go = GameObject::Create("Piece");
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->SetSize(l.pieceSize);
            go->AddComponent<Rigidbody>();
        }
    }
    // Keeps both groups on the road. Zombies are moved here and re-enter at the far end when they
    // pass 0. Bullets travel by their velocity during the physics step, so here they are only
    // brought back by one road length once they pass the end.
    void Move(float zombieStep) {
        for (Transform* z : zombies) {
            Vector3 p = z->position();
            p.z -= zombieStep;
            if (p.z < 0) p.z += length;
            z->SetPosition(p);
        }
        for (Transform* b : bullets)
            if (Vector3 p = b->position(); p.z > length) b->SetPosition({p.x, p.y, p.z - length});
    }
};

// The floor to aim for: bullets against zombies only, zombies bucketed by 1-unit slice.
struct BucketLoop {
    std::vector<Vector3> bullets, zombies;
    std::vector<std::vector<int>> slices;
    // halfSegment is half the straight part of a standing capsule, its half height less one cap
    // radius: height 1.8 with radius 0.3 would give 0.6.
    float bulletR, zombieR, halfSegment, speed, zombieSpeed, length;
    int hits = 0;

    explicit BucketLoop(const PhysicsBenchLayout& l)
        : bullets(l.bullets), zombies(l.zombies), slices(size_t(l.roadLength) + 1), bulletR(l.bulletRadius),
          zombieR(l.zombieRadius), halfSegment(l.zombieHeight * 0.5f - l.zombieRadius), speed(l.bulletSpeed),
          zombieSpeed(l.zombieSpeed), length(l.roadLength) {
        for (auto& s : slices)
            s.reserve(64);
    }
    // Clamping keeps positions beyond either end of the road inside the table: z = -0.4 floors to
    // -1 and lands in slice 0.
    [[nodiscard]] int Slice(float z) const {
        return std::clamp(static_cast<int>(std::floor(z)), 0, static_cast<int>(slices.size()) - 1);
    }
    void Step(float dt) {
        // Clearing keeps each slice's storage, so refilling it needs no allocation until it
        // outgrows its earlier peak.
        for (auto& s : slices)
            s.clear();
        for (size_t i = 0; i < zombies.size(); ++i) {
            Vector3& z = zombies[i];
            z.z -= zombieSpeed * dt;
            if (z.z < 0) z.z += length;
            // Each zombie is filed once, by its centre, so no bullet and zombie pair can be
            // counted twice. Its width is made up for by widening the bullet's search range below.
            slices[size_t(Slice(z.z))].push_back(static_cast<int>(i));
        }
        const float reach = bulletR + zombieR;
        int count = 0;
        for (Vector3& b : bullets) {
            float z0 = b.z, z1 = b.z + speed * dt;
            // Only the stored position wraps. The test goes on using the unwrapped z0 and z1, so
            // the swept path stays one unbroken stretch.
            b.z = z1 > length ? z1 - length : z1;
            // With z0 = 10.2, z1 = 10.6 and a reach of 0.5, slices 9 to 11 are searched.
            for (int s = Slice(z0 - reach), e = Slice(z1 + reach); s <= e; ++s)
                for (int zi : slices[size_t(s)]) {
                    const Vector3& z = zombies[size_t(zi)];
                    // Bullets fly level along z and zombies stand upright: the nearest points of
                    // the swept path and the capsule's axis reduce to one clamp per axis.
                    float dz = std::clamp(z.z, z0, z1) - z.z;
                    // Zero while the bullet's height lies within the capsule's straight part,
                    // otherwise the distance to its nearer end. The step along z works the same
                    // way against the swept path.
                    float dy = b.y - std::clamp(b.y, z.y - halfSegment, z.y + halfSegment);
                    float dx = b.x - z.x;
                    // Comparing squares avoids a square root. A bullet touching two zombies counts
                    // twice, since pairs are counted.
                    if (dx * dx + dy * dy + dz * dz <= reach * reach) ++count;
                }
        }
        // Overwritten on each step, so it holds the last step's pairs and not a running total.
        hits = count;
    }
};

void BM_Physics_Step(benchmark::State& state) {
    ::Time::Reset();
    const PhysicsBenchLayout layout = MakeLayout();
    EngineScene scene(layout);
    PhysicsWorld& world = scene.engine.System<PhysicsWorld>();
    BareBulletScene bare(layout);
    BucketLoop loop(layout);
    // Warm-up: pieces settle, every pair cache and list reaches its working size.
    for (int i = 0; i < 250; ++i) {
        // The warm-up makes the same calls as the timed loop, keeping the three scenes in step.
        // Its 250 steps cover 5 simulated seconds.
        scene.Move(layout.zombieSpeed * kDt);
        world.FixedStep(kDt);
        bare.Move(kDt);
        bare.Step(kDt);
        loop.Step(kDt);
    }

    double ours = 0, base = 0, floor = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        // Moving zombies and wrapping bullets stays outside the clock for the engine and for bare
        // Bullet. The bucket loop does both inside its own Step, so its time includes them.
        scene.Move(layout.zombieSpeed * kDt);
        bare.Move(kDt);
        const auto t0 = Clock::now();
        {
            // Covers only the engine's step; the other two sides' allocations are not counted.
            AllocCounter::Scope scope;
            world.FixedStep(kDt);
            allocs += scope.Allocations();
        }
        const auto t1 = Clock::now();
        bare.Step(kDt);
        const auto t2 = Clock::now();
        loop.Step(kDt);
        // Makes the compiler treat the loop's writes as observed, so it cannot drop the work being
        // timed.
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
        floor += std::chrono::duration<double>(t3 - t2).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["ratio_limit"] = floor > 0 ? ours / floor : 0;
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["bare_us"] = base / n * 1e6;
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    // This and the three counters after it are read once, after the last step, so they describe
    // the final state and are not averages. They help to judge whether the three sides had
    // comparable work.
    state.counters["swept_bodies"] = world.sweptBodyCount();
    state.counters["pairs"] = world.contactPairCount();
    state.counters["bare_pairs"] = bare.touchingPairs();
    state.counters["loop_hits"] = loop.hits;
    ::Time::Reset();
}
BENCHMARK(BM_Physics_Step)->Unit(benchmark::kMicrosecond);
} // namespace
