// Physics from data: component fields in templates and the scene's physics settings block.
#include "PhysicsTestKit.h"

#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Resources/Layers.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/SceneManager.h"
#include "Support/LogCapture.h"
#include "Support/ResourceRootFixture.h"

namespace {

// Adds the physics component types once the resource root is set up, so that templates written by
// the tests can name them.
class PhysicsData : public ResourceRootFixture {
protected:
    void SetUp() override {
        ResourceRootFixture::SetUp();
        RegisterPhysicsTypes();
    }
};

TEST_F(PhysicsData, TemplateFieldsReachCollidersBodiesAndJoints) {
    // The joint's ".." is a path from Head to its parent, so it should resolve to the Zombie's own
    // Rigidbody. One collider is disabled to show that its fields are still read while it stays
    // out of the world.
    Write("Prefabs/Zombie", R"({
        "name": "Zombie",
        "components": [
            {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false,
             "collisionDetectionMode": "Continuous"},
            {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]}],
        "children": [
            {"name": "Head", "position": [0, 1.7, 0],
             "components": [
                {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
                {"type": "BoxCollider", "size": [1, 2, 3], "enabled": false},
                {"type": "Rigidbody", "mass": 0.5},
                {"type": "CharacterJoint", "connectedBody": "..", "anchor": [0, -0.2, 0], "twistLimit": 10,
                 "swing1Limit": 30, "swing2Limit": 35}]}]})");
    LogCapture log;
    GameObject* z = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Zombie"));
    // Must stop here on failure, as everything below dereferences the object; the log dump tells
    // which part of the template was rejected.
    ASSERT_NE(z, nullptr) << log.Dump();
    auto* rb = z->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 3);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    auto* cap = z->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(cap->height(), 1.8f);
    EXPECT_FLOAT_EQ(cap->center().y, 0.9f);
    EXPECT_TRUE(cap->inWorld());
    GameObject* head = z->transform()->Find("Head")->gameObject();
    EXPECT_TRUE(head->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_FALSE(head->GetComponent<BoxCollider>()->inWorld()) << "disabled in the file";
    EXPECT_FLOAT_EQ(head->GetComponent<BoxCollider>()->size().z, 3);
    auto* joint = head->GetComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody.Get(), rb);
    EXPECT_FLOAT_EQ(joint->swing2Limit, 35);
    // Active straight after instantiation, with no physics step run in between.
    EXPECT_TRUE(joint->isActive());
}

TEST_F(PhysicsData, SceneSettingsSetLayersMatrixAndGravity) {
    // Layer numbers are positions in the list, so Role is 1 and Bullet is 2. A pair may mix names
    // and numbers: ["Bullet", 2] means layer 2 against itself.
    Write("Scenes/Road", R"({"settings": {"physics": {
        "layers": ["Default", "Role", "Bullet", "Enemy"],
        "ignore": [["Role", "Role"], ["Bullet", 2]],
        "gravity": [0, -20, 0]}}, "objects": []})");
    Physics::IgnoreLayerCollision(0, 3, true); // replaced by the scene's matrix
    ASSERT_TRUE(SceneManager::LoadScene("Road"));
    EXPECT_EQ(Physics::NameToLayer("Enemy"), 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(1, 1));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 2));
    // Ignoring each layer against itself must not spill over to the pair made of both.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 3));
    EXPECT_FLOAT_EQ(Physics::gravity().y, -20);
}

TEST_F(PhysicsData, BadSettingsAreLoggedAndTheRestApplies) {
    // Each bad entry fails in its own way: a number among the names, an unknown layer, a pair with
    // one member, a bare string and a gravity that is no vector. One good pair comes last to show
    // that reading goes on past the bad ones.
    Write("Scenes/Bad", R"({"settings": {"physics": {
        "layers": ["Default", 5, "Role"],
        "ignore": [["Role", "Nowhere"], ["Role"], "Role", ["Role", "Role"]],
        "gravity": "down"}}, "objects": []})");
    LogCapture log;
    SceneManager::LoadScene("Bad");
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Scenes/Bad", "[Physics] expected a layer name"}))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Physics] unknown layer"})) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Physics] expected a pair of layers"})) << log.Dump();
    // The bad entry keeps its slot: Role stays at index 2 and does not slide down to 1, which
    // would shift the meaning of numeric layers.
    EXPECT_EQ(Physics::NameToLayer("Role"), 2);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 2));
    // The unusable value leaves the default gravity in place.
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f);
}

} // namespace
