// The road as the camera sees it: the start, a segment and the game scene's finish laid end
// to end share no drawn surface plane (coplanar pieces flicker in stripes), and the start's
// floor reaches back under the bottom of the follow camera's view.
#include "EnemyFixture.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Resources/SceneManager.h"
#include "Support/LogCapture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {
class RoadSurfaceTest : public EnemyFixture {};

// One axis-aligned face of a floor piece: `axis` is its normal, `at` its plane, and the
// rectangle spans [lo, hi] on the other two axes (in axis order).
struct Face {
    std::string owner;
    int axis;
    float at;
    float lo[2], hi[2];
};

float Get(const Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The faces of the floor pieces directly under `root` (its items are not floor).
void FloorFaces(Transform* root, const std::string& name, std::vector<Face>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* t = root->GetChild(i);
        auto* r = t->gameObject()->GetComponent<MeshRenderer>();
        if (!r) continue;
        ASSERT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.01f) << t->gameObject()->name;
        Vector3 c = t->position(), s = t->lossyScale();
        bool plane = r->mesh == PrimitiveType::Plane;
        ASSERT_TRUE(plane || r->mesh == PrimitiveType::Box) << t->gameObject()->name;
        Vector3 half = plane ? Vector3(5 * s.x, 0, 5 * s.z) : s * 0.5f;
        for (int axis = 0; axis < 3; ++axis) {
            if (plane && axis != 1) continue;
            for (float side : {-1.0f, 1.0f}) {
                if (plane && side > 0) continue;
                Face f{
                    name + "/" + t->gameObject()->name, axis, Get(c, axis) + side * Get(half, axis), {}, {}};
                int k = 0;
                for (int other = 0; other < 3; ++other)
                    if (other != axis) {
                        f.lo[k] = Get(c, other) - Get(half, other);
                        f.hi[k] = Get(c, other) + Get(half, other);
                        ++k;
                    }
                out.push_back(f);
            }
        }
    }
}

bool Overlap(const Face& a, const Face& b) {
    if (a.axis != b.axis || std::abs(a.at - b.at) > 1e-3f) return false;
    for (int k = 0; k < 2; ++k)
        if (std::min(a.hi[k], b.hi[k]) - std::max(a.lo[k], b.lo[k]) <= 1e-3f) return false;
    return true;
}
} // namespace

TEST_F(RoadSurfaceTest, StartSegmentAndFinishShareNoSurfacePlane) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Game")) << log.Dump();
    GameObject* finish = GameObject::Find("Level/Finish");
    ASSERT_NE(finish, nullptr);
    finish->transform()->SetLocalPosition(Vector3(0, 0, 100)); // after two segments, as the generator lays it

    GameObject* start = Spawn("Prefabs/Level/Empty");
    GameObject* segment = Spawn("Prefabs/Level/Medium3");
    ASSERT_NE(start, nullptr) << log.Dump();
    ASSERT_NE(segment, nullptr) << log.Dump();
    segment->transform()->SetLocalPosition(Vector3(0, 0, 50));

    std::vector<std::vector<Face>> pieces(3);
    FloorFaces(start->transform(), "Empty", pieces[0]);
    FloorFaces(segment->transform(), "Medium3", pieces[1]);
    FloorFaces(finish->transform(), "Finish", pieces[2]);
    ASSERT_FALSE(pieces[2].empty()); // the finish has a floor to check

    // Within one piece no two faces share a plane; across pieces no two road surfaces do
    // (the end faces where two floors meet are hidden inside the road).
    for (size_t p = 0; p < pieces.size(); ++p)
        for (size_t q = p; q < pieces.size(); ++q)
            for (size_t i = 0; i < pieces[p].size(); ++i)
                for (size_t j = p == q ? i + 1 : 0; j < pieces[q].size(); ++j) {
                    const Face& a = pieces[p][i];
                    const Face& b = pieces[q][j];
                    if (p != q && a.axis != 1) continue;
                    if (a.owner == b.owner) continue; // a box's own faces
                    EXPECT_FALSE(Overlap(a, b)) << a.owner << " and " << b.owner << " share the plane "
                                                << "axis " << a.axis << " = " << a.at;
                }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(RoadSurfaceTest, StartFloorReachesUnderTheBottomOfTheView) {
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("Game")) << log.Dump();
    GameObject* cameraObject = GameObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    Transform* ct = cameraObject->transform();
    // The lowest ray of the view, tilted down from the camera's forward by half the field of view.
    Vector3 down = Quaternion::AngleAxis(camera->fieldOfView / 2, ct->right()) * ct->forward();
    Vector3 other = Quaternion::AngleAxis(-camera->fieldOfView / 2, ct->right()) * ct->forward();
    if (other.y < down.y) down = other;
    ASSERT_LT(down.y, 0);
    float groundZ = ct->position().z + down.z * (-ct->position().y / down.y);

    GameObject* start = Spawn("Prefabs/Level/Empty");
    ASSERT_NE(start, nullptr) << log.Dump();
    Transform* floor = start->transform()->Find("Floor");
    ASSERT_NE(floor, nullptr);
    float back = floor->position().z - floor->lossyScale().z / 2;
    // With room for the camera to lag behind the squad.
    EXPECT_LT(back, groundZ - 5) << "floor starts at " << back << ", the view's bottom meets the ground at "
                                 << groundZ;
}
