// Trigger rules: enter once per new overlap, exit when it ends, which pairs count, layers,
// and objects deactivated or destroyed from inside a callback.
#include "PhysicsTestKit.h"

#include "Platform/Core/Ref.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Support/EngineFixture.h"

#include <algorithm>

namespace {

struct BulletCase {
    const char* name;
    float radius;   // 0.1: swept; 0.8: an ordinary broadphase trigger
    bool kinematic; // moved by its transform, or by its velocity
    bool targetKinematic;
};

class PhysicsTrigger : public EngineFixture, public ::testing::WithParamInterface<BulletCase> {
protected:
    // A target at x = 5 and a bullet on its way along +x at 10 units/s (0.2 per step).
    void Build() {
        const BulletCase& c = GetParam();
        target = GameObject::Create("Target");
        target->transform()->SetPosition({5, 0, 0});
        auto* cap = target->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        cap->SetHeight(2);
        target->AddComponent<Recorder>();
        if (c.targetKinematic) AddBody(target, true);
        bullet = MakeSphere("Bullet", {0, 0, 0}, c.radius, true);
        bulletRef = bullet;
        body = AddBody(bullet, c.kinematic);
        if (!c.kinematic) body->SetVelocity({10, 0, 0});
    }
    // One fixed step (0.02 s) per call.
    void Advance(int steps) {
        for (int i = 0; i < steps; ++i) {
            if (GameObject* b = bulletRef.Get(); b && GetParam().kinematic)
                b->transform()->Translate({0.2f, 0, 0}, true);
            Step(1, 0.02f);
        }
    }
    void Park() {
        if (!GetParam().kinematic) body->SetVelocity({});
    }

    GameObject* target = nullptr;
    GameObject* bullet = nullptr;
    Ref<GameObject> bulletRef; // the bullet may destroy itself
    Rigidbody* body = nullptr;
};

TEST_P(PhysicsTrigger, EntersOnceWhileInsideAndExitsOnce) {
    Build();
    EXPECT_EQ(body->isSwept(), GetParam().radius < 0.5f);
    Advance(23); // x = 4.6: inside the capsule
    ASSERT_EQ(EventsOf(bullet), std::vector<std::string>{"enter Target"});
    EXPECT_EQ(EventsOf(target), std::vector<std::string>{"enter Bullet"});
    Park();
    Step(30, 0.02f); // staying inside raises nothing more
    EXPECT_EQ(EventsOf(bullet).size(), 1u);
    body->SetVelocity({10, 0, 0});
    Advance(20); // x = 8.6: out the far side
    EXPECT_EQ(EventsOf(bullet), (std::vector<std::string>{"enter Target", "exit Target"}));
    EXPECT_EQ(EventsOf(target), (std::vector<std::string>{"enter Bullet", "exit Bullet"}));
}

TEST_P(PhysicsTrigger, IgnoredLayersNeverMeetUntilTurnedBackOn) {
    Build();
    target->layer = 3;
    bullet->layer = 4;
    Physics::IgnoreLayerCollision(3, 4, true);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    Advance(23);
    Park();
    EXPECT_TRUE(EventsOf(bullet).empty());
    Physics::IgnoreLayerCollision(3, 4, false);
    Advance(1);
    EXPECT_EQ(EventsOf(bullet), std::vector<std::string>{"enter Target"});
}

TEST_P(PhysicsTrigger, DeactivatedInCallbackLeavesAtOnceWithoutExit) {
    Build();
    bullet->GetComponent<Recorder>()->onEnter = [this](Collider*) { target->SetActive(false); };
    Advance(23);
    Park();
    EXPECT_EQ(EventsOf(bullet), std::vector<std::string>{"enter Target"});
    EXPECT_FALSE(target->GetComponent<CapsuleCollider>()->inWorld());
    Step(5, 0.02f);
    EXPECT_EQ(EventsOf(bullet).size(), 1u) << "no exit for a deactivated object";
    // Back in the world while the bullet is still inside: a new overlap.
    bullet->GetComponent<Recorder>()->onEnter = nullptr;
    target->SetActive(true);
    Step(1, 0.02f);
    EXPECT_EQ(EventsOf(bullet), (std::vector<std::string>{"enter Target", "enter Target"}));
}

TEST_P(PhysicsTrigger, DestroyingBothSidesInCallbackIsSafe) {
    Build();
    bullet->GetComponent<Recorder>()->onEnter = [this](Collider* other) {
        Object::Destroy(other->gameObject());
        Object::Destroy(bullet);
    };
    Advance(23);
    Step(3, 0.02f);
    EXPECT_EQ(engine->System<PhysicsWorld>().contactPairCount(), 0);
    EXPECT_EQ(engine->System<PhysicsWorld>().worldObjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bullets, PhysicsTrigger,
                         ::testing::Values(BulletCase{"SweptKinematic", 0.1f, true, false},
                                           BulletCase{"SweptDynamic", 0.1f, false, true},
                                           BulletCase{"BroadKinematicVsKinematic", 0.8f, true, true},
                                           BulletCase{"BroadDynamicVsStatic", 0.8f, false, false}),
                         [](const ::testing::TestParamInfo<BulletCase>& p) {
                             return std::string(p.param.name);
                         });

using PhysicsPairs = EngineFixture;

TEST_F(PhysicsPairs, StaticTriggerAndStaticColliderRaiseNothing) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* wall = MakeBox("Wall", {0.5f, 0, 0}, {1, 1, 1});
    Step(5);
    EXPECT_TRUE(EventsOf(zone).empty());
    EXPECT_TRUE(EventsOf(wall).empty());
}

// Bounding boxes overlap near the box's corner but the shapes stay apart.
TEST_F(PhysicsPairs, BoxesTouchingButShapesApartRaiseNothing) {
    struct Case {
        float radius;
        float at;
    };
    for (Case c : {Case{0.3f, 0.75f}, Case{0.6f, 0.95f}}) {
        GameObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
        GameObject* ball = MakeSphere("Ball", {c.at, c.at, 0}, c.radius, true);
        AddBody(ball, true);
        Step(3);
        EXPECT_TRUE(EventsOf(ball).empty()) << "radius " << c.radius;
        // Control: nudged into the corner, the same pair does meet.
        ball->transform()->SetPosition({c.at - 0.2f, c.at - 0.2f, 0});
        Step(2);
        EXPECT_EQ(EventsOf(ball), std::vector<std::string>{"enter Box"}) << "radius " << c.radius;
        Object::DestroyImmediate(box);
        Object::DestroyImmediate(ball);
    }
}

TEST_F(PhysicsPairs, ChildTriggerOfBodyReportsToChildAndBody) {
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->AddComponent<Recorder>();
    AddBody(zombie, true);
    GameObject* sense = GameObject::Create("Sense", zombie->transform());
    sense->AddComponent<BoxCollider>()->SetIsTrigger(true);
    sense->AddComponent<Recorder>();
    GameObject* wall = MakeBox("Wall", {3, 0, 0}, {1, 1, 1});
    Step(2);
    EXPECT_TRUE(EventsOf(zombie).empty());
    zombie->transform()->SetPosition({2.5f, 0, 0});
    Step(2);
    EXPECT_EQ(EventsOf(sense), std::vector<std::string>{"enter Wall"});
    EXPECT_EQ(EventsOf(zombie), std::vector<std::string>{"enter Wall"});
    EXPECT_EQ(EventsOf(wall), std::vector<std::string>{"enter Sense"});
}

// A kinematic limb with two colliders on children walks into a zone: each collider enters as
// it comes in (no exit of the first when the second arrives), both stay entered while the limb
// moves about deep inside, and each exits once when it leaves.
TEST_F(PhysicsPairs, BodyPartsEnterAndLeaveAZoneOneByOne) {
    GameObject* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject* limb = GameObject::Create("Limb");
    limb->transform()->SetPosition({-3.5f, 0, 0});
    limb->AddComponent<Recorder>();
    AddBody(limb, true);
    for (auto [name, x] : {std::pair{"Upper", -1.0f}, std::pair{"Lower", 1.0f}}) {
        GameObject* part = GameObject::Create(name, limb->transform());
        part->transform()->SetLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    Step(2);
    EXPECT_TRUE(EventsOf(zone).empty());
    limb->transform()->SetPosition({-1.5f, 0, 0}); // Lower in, Upper still out
    Step(2);
    EXPECT_EQ(EventsOf(zone), std::vector<std::string>{"enter Lower"});
    for (int i = 0; i < 10; ++i) { // both deep inside, moving
        limb->transform()->SetPosition({-0.1f * static_cast<float>(i), 0.05f * static_cast<float>(i), 0});
        Step(1);
    }
    EXPECT_EQ(EventsOf(zone), (std::vector<std::string>{"enter Lower", "enter Upper"}));
    EXPECT_EQ(EventsOf(limb), (std::vector<std::string>{"enter Zone", "enter Zone"}));
    limb->transform()->SetPosition({10, 0, 0});
    Step(1);
    std::vector<std::string> exits(EventsOf(zone).begin() + 2, EventsOf(zone).end());
    std::sort(exits.begin(), exits.end()); // both in one step: their order is not defined
    EXPECT_EQ(exits, (std::vector<std::string>{"exit Lower", "exit Upper"}));
}

TEST_F(PhysicsPairs, PooledObjectsParkedInactiveLeaveTheWorld) {
    std::vector<GameObject*> pool;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = MakeSphere("Pooled", {0, -50, 0}, 0.6f, true);
        AddBody(go, true);
        go->AddComponent<CapsuleCollider>();
        pool.push_back(go);
    }
    Step(1);
    auto& world = engine->System<PhysicsWorld>();
    EXPECT_GT(world.worldObjectCount(), 0);
    for (GameObject* go : pool)
        go->SetActive(false);
    EXPECT_EQ(world.worldObjectCount(), 0);
    Step(1);
    EXPECT_EQ(world.broadphasePairCount(), 0);
    EXPECT_EQ(world.contactPairCount(), 0);
}

TEST_F(PhysicsPairs, SolidBodyLandingRaisesCollisionEnterOnceOnBoth) {
    GameObject* floor = MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = MakeSphere("Ball", {0, 1, 0}, 0.5f, false);
    AddBody(ball, false, true);
    StepSeconds(2);
    EXPECT_EQ(EventsOf(ball), std::vector<std::string>{"hit Floor"});
    EXPECT_EQ(EventsOf(floor), std::vector<std::string>{"hit Ball"});
    const Collision& c = ball->GetComponent<Recorder>()->lastCollision;
    ASSERT_GT(c.contactCount, 0);
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "normal points from the floor to the ball";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

// Delivery skips colliders and bodies of exactly the engine's types (they answer nothing); a
// type derived from them that answers must still be called.
class AnsweringSphere : public SphereCollider {
public:
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};
class AnsweringBody : public Rigidbody {
public:
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

TEST_F(PhysicsPairs, DerivedCollidersAndBodiesStillAnswer) {
    GameObject* shot = GameObject::Create("Shot");
    auto* sphere = shot->AddComponent<AnsweringSphere>();
    sphere->SetRadius(0.1f);
    sphere->SetIsTrigger(true);
    auto* body = shot->AddComponent<AnsweringBody>();
    body->SetUseGravity(false);
    body->SetVelocity({10, 0, 0});
    MakeBox("Wall", {1, 0, 0}, {0.5f, 2, 2});
    Step(10, 0.02f);
    EXPECT_TRUE(body->isSwept());
    EXPECT_EQ(sphere->enters, 1);
    EXPECT_EQ(body->enters, 1);
}

// Events nobody answers are not made once delivery has seen that; a listener that turns up
// later (added on either side, or enabled) must hear the next pass through the same wall.
class EnterOnly : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

TEST_F(PhysicsPairs, ListenersTurningUpLaterHearTheNextPass) {
    enum class Change { AddToShot, AddToWall, EnableOnShot, None };
    struct Case {
        const char* name;
        Change change;
        std::vector<std::string> heard; // by the shot's or the wall's Recorder, second pass
    } cases[] = {
        {"added to the shot", Change::AddToShot, {"enter Wall", "exit Wall"}},
        {"added to the wall", Change::AddToWall, {"enter Shot", "exit Shot"}},
        {"enabled on the shot", Change::EnableOnShot, {"enter Wall", "exit Wall"}},
        {"an enter-only listener", Change::None, {}},
    };
    for (const Case& c : cases) {
        GameObject* shot = GameObject::Create("Shot");
        auto* sphere = shot->AddComponent<SphereCollider>();
        sphere->SetRadius(0.1f);
        sphere->SetIsTrigger(true);
        auto* body = AddBody(shot, false);
        auto* enterOnly = shot->AddComponent<EnterOnly>();
        if (c.change == Change::EnableOnShot) shot->AddComponent<Recorder>()->SetEnabled(false);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({1, 0, 0});
        wall->AddComponent<BoxCollider>()->SetSize({0.5f, 2, 2});

        body->SetVelocity({10, 0, 0});
        Step(10, 0.02f); // through the wall and out: nobody but EnterOnly hears anything
        GameObject* listener = c.change == Change::AddToWall ? wall : shot;
        if (c.change == Change::AddToShot || c.change == Change::AddToWall)
            listener->AddComponent<Recorder>();
        if (c.change == Change::EnableOnShot) shot->GetComponent<Recorder>()->SetEnabled(true);
        body->SetVelocity({-10, 0, 0});
        Step(10, 0.02f); // back through it
        if (c.change != Change::None) {
            auto* r = listener->GetComponent<Recorder>();
            ASSERT_NE(r, nullptr) << c.name;
            EXPECT_EQ(r->events, c.heard) << c.name;
        }
        EXPECT_EQ(enterOnly->enters, 2) << c.name;
        Object::Destroy(shot);
        Object::Destroy(wall);
        Step(1);
    }
}

} // namespace

// A collider switched off keeps its shape for reuse; a change made while it was off must
// still take effect when it comes back (pooled objects are reshaped while parked).
TEST_F(PhysicsPairs, ColliderChangedWhileOffUsesItsNewShapeWhenBack) {
    struct Case {
        const char* name;
        bool viaScale;
    } cases[] = {{"size", false}, {"scale", true}};
    for (const auto& c : cases) {
        GameObject* probe = MakeBox("Probe", {0, 0, 0}, {1, 1, 1}, true);
        AddBody(probe, true);
        GameObject* wall = MakeBox("Wall", {2.5f, 0, 0}, {1, 1, 1});
        Step(3);
        EXPECT_TRUE(EventsOf(probe).empty()) << c.name;
        probe->SetActive(false);
        Step(1);
        if (c.viaScale)
            probe->transform()->SetLocalScale({5, 1, 1});
        else
            probe->GetComponent<BoxCollider>()->SetSize({5, 1, 1});
        probe->SetActive(true);
        Step(3);
        EXPECT_EQ(EventsOf(probe), (std::vector<std::string>{"enter Wall"})) << c.name;
        Object::Destroy(probe);
        Object::Destroy(wall);
        Step(1);
    }
}
