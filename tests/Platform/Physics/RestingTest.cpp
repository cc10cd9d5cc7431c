// What rests costs nothing per step: objects that stopped leave the per-step work (the swept
// index's moving grid, Bullet's kinematic updates, trigger shape tests) and must come back the
// moment they move, met where they now are.
#include "PhysicsTestKit.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BulletMemory.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

using PhysicsResting = EngineFixture;

GameObject* Shot(const std::string& name, Vector3 at, Vector3 velocity) {
    GameObject* go = MakeSphere(name, at, 0.1f, true);
    AddBody(go, false)->SetVelocity(velocity);
    return go;
}

struct TargetCase {
    const char* name;
    bool kinematic; // a kinematic body, or a static collider
    int farShots;   // a volley makes the step query one grid holding resting and moving boxes
};

class RestingTarget : public PhysicsResting, public ::testing::WithParamInterface<TargetCase> {};

// A target rests long enough to be filed as resting while a far shot keeps the swept index busy,
// is hit there, then jumps across the road: a shot through its old place finds nothing, one
// through its new place hits it. Far shots keep the index busy, one of them or a whole volley.
TEST_P(RestingTarget, SweptShotsMeetItWhereItMovedNotWhereItRested) {
    GameObject* target = MakeBox("Target", {-3, 0, 0}, {1, 1, 1});
    if (GetParam().kinematic) AddBody(target, true);
    for (int i = 0; i < GetParam().farShots; ++i)
        Shot("Far", {0, 50, static_cast<float>(i)}, {0, 0, 1});
    auto& world = engine->System<PhysicsWorld>();
    Step(80, 0.02f);
    EXPECT_EQ(world.movingIndexCount(), 0);
    EXPECT_EQ(world.restingIndexCount(), 1);
    GameObject* resting = Shot("WhileResting", {-3, 0, -2}, {0, 0, 20});
    Step(20, 0.02f);
    EXPECT_EQ(EventsOf(resting), (std::vector<std::string>{"enter Target", "exit Target"}));
    EXPECT_EQ(world.restingIndexCount(), 1);

    target->transform()->SetPosition({3, 0, 0});
    GameObject* old = Shot("ThroughOld", {-3, 0, -2}, {0, 0, 20});
    GameObject* now = Shot("ThroughNew", {3, 0, -2}, {0, 0, 20});
    Step(20, 0.02f);
    EXPECT_TRUE(EventsOf(old).empty());
    EXPECT_EQ(EventsOf(now), (std::vector<std::string>{"enter Target", "exit Target"}));
}

INSTANTIATE_TEST_SUITE_P(Targets, RestingTarget,
                         ::testing::Values(TargetCase{"Static", false, 1}, TargetCase{"Kinematic", true, 1},
                                           TargetCase{"StaticUnderAVolley", false, 80},
                                           TargetCase{"KinematicUnderAVolley", true, 80}),
                         [](const ::testing::TestParamInfo<TargetCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(PhysicsResting, RestingWorldIsNotIndexedAgainEachStep) {
    for (int i = 0; i < 100; ++i)
        MakeBox("Wall", {i % 2 ? 4.0f : -4.0f, 0, static_cast<float>(i)}, {1, 2, 1});
    Shot("Shot", {0, 0, 0}, {0, 0, 10});
    auto& world = engine->System<PhysicsWorld>();
    Step(300, 0.02f);
    EXPECT_EQ(world.restingIndexCount(), 100);
    EXPECT_EQ(world.movingIndexCount(), 0);
    EXPECT_LE(world.restingIndexBuilds(), 2);
}

// A kinematic trigger parked inside a zone keeps its one enter while both rest (the answer of
// their last test stands), and either side moving is seen at once. The moves keep the two boxes
// overlapping, so the pair stays in the broadphase and only the shapes tell.
TEST_F(PhysicsResting, ParkedTriggerPairExitsAndEntersWhenEitherSideMoves) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* sensor = MakeSphere("Sensor", {0, 0, 0}, 0.8f, true);
    AddBody(sensor, true);
    Step(200, 0.02f);
    EXPECT_EQ(EventsOf(zone), std::vector<std::string>{"enter Sensor"});
    zone->transform()->SetPosition({-1.7f, -1.7f, 0}); // the static side steps off diagonally
    Step(1, 0.02f);
    EXPECT_EQ(EventsOf(zone), (std::vector<std::string>{"enter Sensor", "exit Sensor"}));
    Step(100, 0.02f);
    sensor->transform()->SetPosition({-1.2f, -1.2f, 0}); // the parked body follows
    Step(1, 0.02f);
    EXPECT_EQ(EventsOf(zone), (std::vector<std::string>{"enter Sensor", "exit Sensor", "enter Sensor"}));
}

// A kinematic pusher parked for seconds, then driven into a resting ball: Bullet must see its
// box and velocity as they are now, or the ball is not pushed.
TEST_F(PhysicsResting, ParkedKinematicBodyPushesOnceItMovesAgain) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 4});
    GameObject* ball = MakeSphere("Ball", {0, 0.5f, 0}, 0.5f, false);
    AddBody(ball, false, true);
    GameObject* pusher = MakeBox("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    AddBody(pusher, true);
    StepSeconds(4);
    ASSERT_NEAR(ball->transform()->position().x, 0, 0.01f);
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->Translate({0.1f, 0, 0}, true);
        Step(1, 0.02f);
    }
    EXPECT_EQ(EventsOf(ball), (std::vector<std::string>{"hit Floor", "hit Pusher"}));
    EXPECT_GT(ball->transform()->position().x, 2.5f) << "the ball is pushed ahead of the pusher";
}

} // namespace

namespace {

// Reads the world's object count when its object goes inactive, between the components before
// and after it.
class WorldProbe : public Component {
public:
    int seen = -1;
    void OnDisable() override { seen = Engine::Current().System<PhysicsWorld>().worldObjectCount(); }
};

// A pooled shot lists its body before its collider: going inactive, the body leaves first, and
// its collider must not join the world as a static only to leave it again.
TEST_F(PhysicsResting, BodyLeavingBeforeItsColliderFilesNoStatic) {
    GameObject* shot = GameObject::Create("Shot");
    AddBody(shot, true);
    auto* probe = shot->AddComponent<WorldProbe>();
    shot->AddComponent<BoxCollider>()->SetSize({2, 2, 2}); // too big to be swept: in the world
    Step(1, 0.02f);
    ASSERT_EQ(engine->System<PhysicsWorld>().worldObjectCount(), 1);
    shot->SetActive(false);
    EXPECT_EQ(probe->seen, 0);
    EXPECT_EQ(engine->System<PhysicsWorld>().worldObjectCount(), 0);
    // The body alone switched off while the object stays active: the collider stays, as a static.
    shot->SetActive(true);
    shot->GetComponent<Rigidbody>()->SetEnabled(false);
    EXPECT_EQ(engine->System<PhysicsWorld>().worldObjectCount(), 1);
    EXPECT_TRUE(shot->GetComponent<BoxCollider>()->inWorld());
}

TEST_F(PhysicsResting, ObjectsGoingOnAndOffReuseBulletsMemory) {
    if (!BulletMemory::Pooled()) GTEST_SKIP() << "Bullet allocates from the heap under AddressSanitizer";
    std::vector<GameObject*> pool;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = MakeBox("Pooled", {static_cast<float>(i), 0, 0}, {1, 1, 1});
        AddBody(go, true);
        pool.push_back(go);
    }
    auto cycle = [&] {
        for (GameObject* go : pool)
            go->SetActive(false);
        Step(1, 0.02f);
        for (GameObject* go : pool)
            go->SetActive(true);
        Step(1, 0.02f);
    };
    cycle();
    const std::size_t grown = BulletMemory::Grown();
    for (int i = 0; i < 50; ++i)
        cycle();
    EXPECT_EQ(BulletMemory::Grown(), grown);
}

// A level's objects go with their scene: the world hands back what it kept for reuse, so the
// lists hold one level's working set and not the busiest level's so far; and the next level's
// bodies still fall, collide and land on its floor.
TEST_F(PhysicsResting, ASceneUnloadGivesBulletsBlocksBackAndTheNextSceneStillCollides) {
    if (!BulletMemory::Pooled()) GTEST_SKIP() << "Bullet allocates from the heap under AddressSanitizer";
    MakeBox("Floor", {0, -1, 0}, {40, 1, 40});
    for (int i = 0; i < 40; ++i)
        AddBody(MakeBox("Crate", {static_cast<float>(i % 8) * 1.5f, 1.0f + static_cast<float>(i / 8), 0},
                        {1, 1, 1}),
                false, true);
    Step(60, 0.02f);
    for (GameObject* go : engine->activeScene().roots())
        if (go->name == "Crate" && go->IsAlive()) go->SetActive(false); // parked: entries to spare
    Step(1, 0.02f);
    ASSERT_GT(BulletMemory::FreeBytes(), 0u) << "blocks came back to the lists while the scene ran";

    engine->ReplaceActiveScene("Next");
    Step(1, 0.02f);
    EXPECT_EQ(BulletMemory::FreeBytes(), 0u);

    MakeBox("Floor", {0, -1, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("Crate", {0, 3, 0}, {1, 1, 1});
    AddBody(crate, false, true);
    Step(100, 0.02f);
    EXPECT_EQ(EventsOf(crate).front(), "hit Floor");
    EXPECT_NEAR(crate->transform()->position().y, 0.0f, 0.1f) << "resting on the floor's top";
}

} // namespace
