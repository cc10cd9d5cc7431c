// World, screen and rect-local conversions for the UI.

#include "Platform/UI/RectTransformUtility.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UiCamera.h"

#include <array>
#include <cmath>

// Converts points between world, screen and a rectangle's own space, and tests whether a screen
// point hits a rectangle. A null camera or empty projection means world x and y are already screen
// pixels. Going inwards, a screen point is put on the rectangle's plane and then taken through the
// inverse transform; hit tests go outwards instead, projecting the four corners and comparing on
// screen. Only RectangleContainsScreenPoint lays the rectangle out first.
Vector2 RectTransformUtility::WorldToScreenPoint(const UiCamera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const WorldToScreenFn& project, const Vector3& world) {
    if (!project) return {world.x, world.y};
    Vector3 s = project(world);
    return {s.x, s.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              const UiCamera* camera, Vector3& world) {
    // The UI looks straight down -z, so a screen point meets the rect's plane where the plane's
    // equation gives z at that x, y.
    Transform* t = rect.transform();
    Vector3 origin = t->position();
    Vector3 normal = t->TransformDirection({0, 0, 1});
    Vector3 w = camera ? camera->ScreenToWorldPoint(screen, origin.z) : Vector3{screen.x, screen.y, origin.z};
    if (std::fabs(normal.z) < 1e-6f) return false; // seen edge-on
    // The plane equation solved for z, which is why a near-zero normal.z is refused first. With
    // the origin at zero, normal (0.6, 0, 0.8) and x = 4, z is -2.4 / 0.8 = -3.
    w.z = origin.z - (normal.x * (w.x - origin.x) + normal.y * (w.y - origin.y)) / normal.z;
    world = w;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen,
                                                              const UiCamera* camera, Vector2& local) {
    Vector3 scale = rect.transform()->lossyScale();
    // A zero scale cannot be inverted, so this returns before `local` is touched.
    if (scale.x == 0 || scale.y == 0) return false;
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
    Vector3 l = rect.transform()->InverseTransformPoint(w);
    local = {l.x, l.y};
    return true;
}

namespace {
bool QuadContains(const std::array<Vector3, 4>& c, Vector2 screen, const UiCamera* camera) {
    std::array<Vector2, 4> s;
    for (int i = 0; i < 4; ++i)
        s[i] = RectTransformUtility::WorldToScreenPoint(camera, c[i]);
    // Inside a convex quad: on the same side of all four edges. A collapsed quad has no inside.
    float sign = 0;
    // Either winding works, since the first non-zero cross product sets the expected sign. For a
    // 10 by 10 quad at the origin, (5, 5) gives -50 on every edge; (15, 5) gives -150, -50, then
    // +50 and is outside. Zero means the point is on the edge's line, which alone does not rule it
    // out.
    for (int i = 0; i < 4; ++i) {
        Vector2 a = s[i], b = s[(i + 1) % 4];
        float cross = (b.x - a.x) * (screen.y - a.y) - (b.y - a.y) * (screen.x - a.x);
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    if (sign == 0) return false;
    // The cross product of the diagonals, zero for a quad without area.
    float area = (s[2].x - s[0].x) * (s[1].y - s[3].y) - (s[2].y - s[0].y) * (s[1].x - s[3].x);
    return area != 0;
}
} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen,
                                                        const UiCamera* camera) {
    std::array<Vector3, 4> c;
    rect.GetWorldCorners(c);
    return QuadContains(c, screen, camera);
}

bool RectTransformUtility::LaidOutRectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                               const UiCamera* camera) {
    std::array<Vector3, 4> c;
    rect.GetLaidOutWorldCorners(c);
    return QuadContains(c, screen, camera);
}
