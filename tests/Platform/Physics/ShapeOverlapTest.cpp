// Which shapes count as touching a trigger box: the cheap paths (a centre inside, a round core
// near the box, reach too short) must agree with the exact answer at the edges, corners and
// across the box.
#include "PhysicsTestKit.h"

#include "Platform/Core/Quaternion.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {
struct ProbeCase {
    const char* name;
    enum class Kind { Sphere, Capsule, Box } kind;
    Vector3 position;
    float rollDegrees; // about z
    float size;        // sphere and capsule radius; box edge
    float length;      // capsule height
    bool meets;
};

using ShapeOverlap = EngineFixture;

TEST_F(ShapeOverlap, ProbesMeetATriggerBoxExactlyWhereTheyTouchIt) {
    using K = ProbeCase::Kind;
    const ProbeCase cases[] = {
        {"sphere near a face", K::Sphere, {1.4f, 0, 0}, 0, 0.5f, 0, true},
        {"sphere short of a face", K::Sphere, {1.6f, 0, 0}, 0, 0.5f, 0, false},
        {"sphere at an edge", K::Sphere, {1.3f, 1.3f, 0}, 0, 0.5f, 0, true},
        {"sphere beside an edge", K::Sphere, {1.25f, 1.25f, 0}, 0, 0.3f, 0, false},
        {"sphere inside", K::Sphere, {0.2f, 0, 0}, 0, 0.1f, 0, true},
        // Capsules crossing the box with both ends and the middle outside it.
        {"capsule across a corner", K::Capsule, {2.25f, -0.75f, 0}, 45, 0.3f, 10.6f, true},
        {"capsule past a corner", K::Capsule, {1.3f, 1.3f, 0}, 45, 0.3f, 10.6f, false},
        {"capsule along the top", K::Capsule, {0, 1.15f, 0}, 90, 0.2f, 4, true},
        {"capsule over the top", K::Capsule, {0, 1.25f, 0}, 90, 0.2f, 4, false},
        // Boxes turned 45 degrees: a corner reaches in, neither centre inside the other.
        {"box corner in", K::Box, {1.6f, 0, 0}, 45, 1, 0, true},
        {"box corner out", K::Box, {1.75f, 0, 0}, 45, 1, 0, false},
        {"box inside", K::Box, {0, 0, 0}, 30, 0.5f, 0, true},
    };
    for (const ProbeCase& c : cases) {
        GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* probe = GameObject::Create("Probe");
        probe->transform()->SetPosition(c.position);
        probe->transform()->SetRotation(Quaternion::Euler(0, 0, c.rollDegrees));
        switch (c.kind) {
        case K::Sphere:
            probe->AddComponent<SphereCollider>()->SetRadius(c.size);
            break;
        case K::Capsule: {
            auto* cap = probe->AddComponent<CapsuleCollider>();
            cap->SetRadius(c.size);
            cap->SetHeight(c.length);
            cap->SetDirection(1); // along local y, turned by the roll
            break;
        }
        case K::Box:
            probe->AddComponent<BoxCollider>()->SetSize({c.size, c.size, c.size});
            break;
        }
        AddBody(probe, true);
        Step(2);
        EXPECT_EQ(EventsOf(zone),
                  c.meets ? std::vector<std::string>{"enter Probe"} : std::vector<std::string>{})
            << c.name;
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(probe);
    }
}
} // namespace
