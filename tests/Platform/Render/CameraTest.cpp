// World <-> screen mappings of the perspective camera: round trips, points behind the camera,
// rays through screen points.
#include "Platform/Render/Camera.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Support/EngineFixture.h"

namespace {

// Projects world points through one camera and checks that the mappings agree with each other.
// SetUp tilts and turns the camera and gives it a 540 x 960 portrait screen, so no axis lines up
// by chance. Screen points carry their depth along the view direction in z, which is what lets
// them be turned back into world points. The last test covers the choice of main camera.
class CameraTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InputFeed::SetScreenSize({540, 960});
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({1, 8, -10});
        go->transform()->SetEulerAngles({25, 10, 0});
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 50;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        InputFeed::Reset();
    }
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 20}, {-4, 0, 5}, {1, 8, 30}, {10, -2, 100}};
    for (const Vector3& p : points) {
        Vector3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        ExpectNear(camera->ScreenToWorldPoint(s), p);
    }
}

TEST_F(CameraTest, AimPointIsScreenCentreAtItsDistance) {
    Transform* t = camera->transform();
    Vector3 s = camera->WorldToScreenPoint(t->position() + t->forward() * 7);
    // Half of 540 and of 960, with the distance of 7 as z.
    ExpectNear(s, {270, 480, 7});
    Vector3 up = camera->WorldToViewportPoint(t->position() + t->forward() * 7 + t->up());
    EXPECT_GT(up.y, 0.5f); // screen y grows upward
    Vector3 right = camera->WorldToViewportPoint(t->position() + t->forward() * 7 + t->right());
    EXPECT_GT(right.x, 0.5f);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    Transform* t = camera->transform();
    // The sideways step is at right angles to forward, so it leaves the depth at -5.
    Vector3 behind = camera->WorldToScreenPoint(t->position() - t->forward() * 5 + t->right());
    EXPECT_NEAR(behind.z, -5, 1e-4f);
    EXPECT_FALSE(camera->IsSphereVisible(t->position() - t->forward() * 5, 1));
    // In the camera's own plane the result stays finite.
    Vector3 flat = camera->WorldToScreenPoint(t->position() + t->right());
    // Depth is zero here, where a plain perspective divide would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(flat.x) && std::isfinite(flat.y));
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheWorldPoint) {
    Vector3 target{2, 0, 15};
    Vector3 s = camera->WorldToScreenPoint(target);
    Ray ray = camera->ScreenPointToRay(s);
    // The dot product is the distance along the ray only for a direction of unit length, hence the
    // last check.
    float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-2f);
    EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    other->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), second);
    // The tag counts only while its camera is active, so main falls back to the untagged one.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
}

} // namespace
