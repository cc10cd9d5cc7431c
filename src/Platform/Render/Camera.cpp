/*
 * Keeps the enabled cameras in two shared lists, one in enable order for main() and a depth-sorted
 * copy for allCameras(), and converts points between world, viewport and screen space. The
 * conversions go through camera-local space, where the half-angle tangent and the aspect turn a
 * distance ahead into the half-size of the view there. Screen mappings are the viewport ones
 * scaled by pixelSize(), so a camera with a target texture works in that texture's pixels.
 */
#include "Platform/Render/Camera.h"

#include "Platform/Core/Mathf.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/RenderTexture.h"

#include <algorithm>

namespace {
// Few cameras exist, so a plain vector in enable order; main() wants "the first one".
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
std::vector<Camera*>& Sorted() {
    static std::vector<Camera*> cameras;
    return cameras;
}
void Resort() {
    Sorted() = Enabled();
    std::stable_sort(Sorted().begin(), Sorted().end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}
} // namespace

Camera::~Camera() {
    auto& list = Enabled();
    // The erase count spares a camera that OnDisable already took out from sorting the list again.
    if (std::erase(list, this) > 0) Resort();
}

void Camera::OnEnable() {
    Enabled().push_back(this);
    Resort();
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
    Resort();
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->CompareTag("MainCamera") && !c->targetTexture) return c;
    for (Camera* c : Enabled())
        if (!c->targetTexture) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Depth may change after enabling, so sort on every ask; the list is tiny.
    Resort();
    // The list is shared and rewritten by each call, enable and disable, so a caller that switches
    // cameras while walking it needs a copy.
    return Sorted();
}

Vector2 Camera::pixelSize() const {
    if (targetTexture)
        return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    Vector2 s = Input::screenSize();
    // A screen of zero size counts as one pixel, which keeps the divisions in aspect() and
    // ScreenToWorldPoint finite.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Camera::aspect() const {
    Vector2 s = pixelSize();
    return s.x / s.y;
}

float Camera::TanHalfFov() const {
    // Clamped as in projectionMatrix(), so mapped points agree with drawn pixels; 60 degrees gives
    // tan 30, about 0.577.
    return std::tan(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect(), nearClipPlane,
                                  farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // Camera-local: +z ahead, +x right, +y up.
    Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
    float z = local.z;
    // A point in the camera's own plane has no projection; nudge it so the result stays finite.
    float w = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
    float t = TanHalfFov();
    // With a 90 degree view (t = 1) and aspect 2, local (2, 0, 4) gives 2 / 8 = 0.25, which is
    // 0.625 across the viewport.
    float ndcX = local.x / (w * t * aspect());
    float ndcY = local.y / (w * t);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 s = pixelSize();
    return {v.x * s.x, v.y * s.y, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float t = TanHalfFov();
    float z = viewport.z;
    Vector3 local{(viewport.x * 2 - 1) * z * t * aspect(), (viewport.y * 2 - 1) * z * t, z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector2 s = pixelSize();
    return ViewportToWorldPoint({screen.x / s.x, screen.y / s.y, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

bool Camera::IsSphereVisible(const Vector3& world, float radius) const {
    Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
    if (local.z + radius < nearClipPlane || local.z - radius > farClipPlane) return false;
    // Side planes through the eye: signed distance of the centre outside each.
    float ty = TanHalfFov(), tx = ty * aspect();
    // Scales by the plane normal's length to get true distances: at ty = 1 a centre with y = 5 and
    // z = 4 lies 0.707 outside, so radius 1 passes and 0.5 does not.
    float invY = 1.0f / std::sqrt(1 + ty * ty), invX = 1.0f / std::sqrt(1 + tx * tx);
    if ((std::fabs(local.x) - local.z * tx) * invX > radius) return false;
    if ((std::fabs(local.y) - local.z * ty) * invY > radius) return false;
    return true;
}
