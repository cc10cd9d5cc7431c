// Bodies: fast bullets against a thin column, a small ragdoll under an impulse, sleeping,
// statics following their transforms, and raycasts.
#include "PhysicsTestKit.h"

#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

namespace {

using PhysicsBody = EngineFixture;

// 60 units/s is 1.2 units per step: a 0.5-thick column fits between two poses.
TEST_F(PhysicsBody, FastSmallBodyDoesNotPassThroughThinColumn) {
    struct Case {
        const char* name;
        bool trigger;
        float startX; // several phases of the step against the column
    };
    for (Case c : {Case{"trigger", true, 0.0f}, Case{"trigger", true, 0.55f}, Case{"solid", false, 0.0f},
                   Case{"solid", false, 0.55f}}) {
        GameObject* column = MakeBox("Column", {5, 0, 0}, {0.5f, 4, 4});
        GameObject* bullet = MakeSphere("Bullet", {c.startX, 0, 0}, 0.1f, c.trigger);
        Rigidbody* rb = AddBody(bullet, false);
        rb->SetVelocity({60, 0, 0});
        Step(12, 0.02f);
        if (c.trigger) {
            // Straight through: met once, left once.
            EXPECT_EQ(EventsOf(bullet), (std::vector<std::string>{"enter Column", "exit Column"}))
                << c.startX;
            EXPECT_EQ(EventsOf(column), (std::vector<std::string>{"enter Bullet", "exit Bullet"}))
                << c.startX;
        } else {
            EXPECT_LT(bullet->transform()->position().x, 5.0f) << c.name << " " << c.startX;
            EXPECT_EQ(EventsOf(bullet), std::vector<std::string>{"hit Column"}) << c.name << " " << c.startX;
        }
        Object::DestroyImmediate(column);
        Object::DestroyImmediate(bullet);
    }
}

TEST_F(PhysicsBody, RagdollMovesUnderImpulseAndJointsHold) {
    Physics::SetGravity({});
    auto part = [](const char* name, Vector3 pos, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        go->transform()->SetPosition(pos);
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.15f);
        cap->SetHeight(0.5f);
        go->AddComponent<Rigidbody>();
        return go;
    };
    GameObject* pelvis = part("Pelvis", {0, 1, 0}, nullptr);
    GameObject* spine = part("Spine", {0, 1.5f, 0}, pelvis);
    GameObject* head = part("Head", {0, 2, 0}, spine);
    for (GameObject* child : {spine, head}) {
        auto* joint = child->AddComponent<CharacterJoint>();
        joint->anchor = {0, -0.25f, 0};
        joint->axis = {0, 1, 0};
        joint->connectedBody = child->transform()->parent()->gameObject()->GetComponent<Rigidbody>();
        child->SetActive(false); // joints take their settings when they join the world
        child->SetActive(true);
    }
    pelvis->SetActive(false);
    pelvis->SetActive(true);
    ASSERT_TRUE(spine->GetComponent<CharacterJoint>()->isActive());
    ASSERT_TRUE(head->GetComponent<CharacterJoint>()->isActive());

    spine->GetComponent<Rigidbody>()->AddForce({4, 0, 2}, ForceMode::Impulse);
    Step(40, 0.02f);
    EXPECT_GT(pelvis->transform()->position().x, 0.2f) << "the impulse moved the whole ragdoll";
    EXPECT_GT(head->transform()->position().x, 0.2f);
    // Each joint keeps its anchor on the parent's end.
    for (GameObject* child : {spine, head}) {
        Vector3 anchor = child->transform()->TransformPoint({0, -0.25f, 0});
        Vector3 parentEnd = child->transform()->parent()->TransformPoint({0, 0.25f, 0});
        EXPECT_LT(Vector3::Distance(anchor, parentEnd), 0.05f) << child->name;
    }
}

TEST_F(PhysicsBody, SleepHoldsBodyUntilWakeUp) {
    GameObject* ball = MakeSphere("Ball", {0, 5, 0}, 0.5f, false);
    Rigidbody* rb = AddBody(ball, false, true);
    Step(5, 0.02f);
    ASSERT_LT(ball->transform()->position().y, 5.0f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    float y = ball->transform()->position().y;
    Step(10, 0.02f);
    EXPECT_EQ(ball->transform()->position().y, y);
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    Step(5, 0.02f);
    EXPECT_LT(ball->transform()->position().y, y);
}

TEST_F(PhysicsBody, RestingBodyFallsAsleepAndAnImpulseWakesIt) {
    MakeBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* box = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody* rb = AddBody(box, false, true);
    StepSeconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Step(3, 0.02f);
    EXPECT_GT(box->transform()->position().y, 0.6f);
}

TEST_F(PhysicsBody, ForceModesChangeVelocityByMass) {
    struct Case {
        ForceMode mode;
        float expected; // speed after one step, mass 2
    };
    for (Case c : {Case{ForceMode::Force, 0.2f}, Case{ForceMode::Acceleration, 0.4f},
                   Case{ForceMode::Impulse, 10}, Case{ForceMode::VelocityChange, 20}}) {
        GameObject* go = GameObject::Create("Body");
        go->AddComponent<BoxCollider>()->SetSize({2, 2, 2}); // large: an ordinary body
        Rigidbody* rb = AddBody(go, false);
        rb->SetMass(2);
        rb->AddForce({20, 0, 0}, c.mode);
        Step(1, 0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        Object::DestroyImmediate(go);
    }
}

// A swept body has no Bullet body: forces, sleep, a new velocity and spin set between steps must
// all reach its next sweep.
TEST_F(PhysicsBody, SweptBodyTakesForcesSleepAndSpinSetBetweenSteps) {
    GameObject* shot = MakeSphere("Shot", {0, 0, 0}, 0.1f, true);
    Rigidbody* rb = AddBody(shot, false);
    rb->SetMass(2);
    Step(1, 0.02f);
    ASSERT_TRUE(rb->isSwept());
    struct Case {
        ForceMode mode;
        float speed; // from rest, mass 2
    };
    for (Case c : {Case{ForceMode::Force, 0.2f}, Case{ForceMode::Acceleration, 0.4f},
                   Case{ForceMode::Impulse, 10}, Case{ForceMode::VelocityChange, 20}}) {
        rb->SetVelocity({});
        float x = shot->transform()->position().x;
        rb->AddForce({20, 0, 0}, c.mode);
        Step(1, 0.02f);
        EXPECT_NEAR(rb->velocity().x, c.speed, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_NEAR(shot->transform()->position().x - x, c.speed * 0.02f, 1e-4f) << static_cast<int>(c.mode);
    }
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vector3 held = shot->transform()->position();
    Step(5, 0.02f);
    EXPECT_EQ(shot->transform()->position(), held);
    rb->SetVelocity({5, 0, 0}); // wakes it
    EXPECT_FALSE(rb->IsSleeping());
    Step(1, 0.02f);
    EXPECT_NEAR(shot->transform()->position().x - held.x, 0.1f, 1e-4f);
    rb->SetAngularVelocity({0, 0, 3.14159265f}); // half a turn per second
    Step(1, 0.02f);
    EXPECT_NEAR(shot->transform()->eulerAngles().z, 3.6f, 1e-2f);
}

// A kinematic body's move is seen by Bullet as a velocity: a raycast between the move and the
// step (which pushes poses early) must not make the step see the body standing still.
TEST_F(PhysicsBody, KinematicPushKeepsItsSpeedWhenARaycastComesBetweenMoveAndStep) {
    float crateSpeed[2] = {};
    for (int raycast = 0; raycast < 2; ++raycast) {
        engine.reset(); // one engine at a time
        engine = std::make_unique<Engine>();
        PhysicsWorld& world = engine->System<PhysicsWorld>();
        GameObject* crate = MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
        Rigidbody* rb = AddBody(crate, false);
        GameObject* pusher = MakeBox("Pusher", {-1.0f, 0, 0}, {1, 1, 1});
        AddBody(pusher, true);
        world.FixedStep(0.02f);
        for (int i = 1; i <= 5; ++i) {
            pusher->transform()->SetPosition({-1.0f + 0.04f * float(i), 0, 0});
            RaycastHit hit;
            if (raycast) Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, -1, hit);
            world.FixedStep(0.02f);
        }
        crateSpeed[raycast] = rb->velocity().x;
    }
    EXPECT_GT(crateSpeed[0], 1.0f); // the pusher goes at 2 units/s
    EXPECT_FLOAT_EQ(crateSpeed[1], crateSpeed[0]);
}

TEST_F(PhysicsBody, RaycastFindsNearestOnMaskedLayersAndFollowsStatics) {
    GameObject* near = MakeBox("Near", {0, 0, 3}, {1, 1, 1});
    GameObject* far = MakeBox("Far", {0, 0, 6}, {1, 1, 1});
    far->layer = 2;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 2, hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2, Physics::kAllLayers, hit)) << "beyond maxDistance";
    // A static collider follows its transform.
    near->transform()->SetPosition({0, 0, 1.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

// The world skips the pose of a static whose transform is unchanged: a move of any parent, or
// several moves between two steps, must still reach it.
TEST_F(PhysicsBody, StaticUnderMovingParentsFollowsEveryMove) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    mid->transform()->SetParent(root->transform(), false);
    GameObject* wall = MakeBox("Wall", {0, 0, 3}, {1, 1, 1});
    wall->transform()->SetParent(mid->transform(), false);
    wall->transform()->SetLocalPosition({0, 0, 3});
    auto distance = [] {
        RaycastHit hit; // along +z
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 2.5f, 1e-3f);
    root->transform()->SetPosition({0, 0, 1});
    Step(1, 0.02f);
    EXPECT_NEAR(distance(), 3.5f, 1e-3f);
    // Two moves of different parents, and the same parent twice, before the next look.
    mid->transform()->SetLocalPosition({0, 0, 1});
    root->transform()->SetPosition({0, 0, 2});
    root->transform()->SetPosition({0, 0, 3});
    EXPECT_NEAR(distance(), 6.5f, 1e-3f);
    // Half a turn of the root puts the wall at z = 3 - 4, behind the ray's origin.
    root->transform()->SetRotation(Quaternion::Euler({0, 180, 0}));
    Step(1, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
}

TEST_F(PhysicsBody, RaycastNamesTheChildColliderOfACompoundBody) {
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->AddComponent<CapsuleCollider>();
    GameObject* head = GameObject::Create("Head", zombie->transform());
    head->transform()->SetLocalPosition({0, 1.5f, 0});
    head->AddComponent<SphereCollider>()->SetRadius(0.3f);
    AddBody(zombie, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, -5}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), head);
    EXPECT_EQ(hit.rigidbody(), zombie->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->gameObject(), zombie);
}

TEST_F(PhysicsBody, LayersByNameAndBadLayerArguments) {
    engine->System<PhysicsWorld>().SetLayerNames({"Default", "Role", "Bullet"});
    EXPECT_EQ(Physics::NameToLayer("Bullet"), 2);
    EXPECT_EQ(Physics::NameToLayer("Nope"), -1);
    EXPECT_EQ(Physics::LayerToName(1), "Role");
    LogCapture log;
    Physics::IgnoreLayerCollision(1, 40, true);
    EXPECT_TRUE(log.HasError("[Physics]"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 40));
}

} // namespace
