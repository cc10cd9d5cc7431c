// A perspective camera: what the scene is seen through, and the world <-> screen mappings
// the game uses to place floating numbers and coin flights. Screen size is Input's.
// Looks down its transform's +z; screen pixels have their origin at the bottom-left.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Matrix4x4.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Render/Ray.h"

#include <cstdint>
#include <memory>
#include <vector>

class RenderTexture;

class Camera : public Component {
public:
    Camera() { SkipFrameCallbacks(); }
    ~Camera() override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0; // cameras draw in increasing depth
    // Layers this camera draws (bit n = layer n); all by default.
    int32_t cullingMask = -1;
    // Set: the camera draws into this texture instead of the screen, and is never main().
    std::shared_ptr<RenderTexture> targetTexture;

    // True when renderers on `layer` are drawn by this camera.
    [[nodiscard]] bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
    }

    // The enabled camera tagged "MainCamera", else the first enabled camera drawing to the
    // screen; nullptr if none.
    [[nodiscard]] static Camera* main();
    // Every enabled camera, sorted by depth (ties in the order they were enabled).
    [[nodiscard]] static const std::vector<Camera*>& allCameras();

    [[nodiscard]] float aspect() const;
    // The target texture's size, else the screen's.
    [[nodiscard]] Vector2 pixelSize() const;
    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const; // the view matrix (GL: looking down -z)

    // World point to screen pixels; z is the distance in front of the camera along its view
    // direction, negative for points behind it (their x, y are mirrored: check z first).
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Like WorldToScreenPoint with x, y in 0..1 over the screen.
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    // Screen pixels (x, y) and a distance in front of the camera (z) to a world point.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // The ray from the near plane through a screen point.
    [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;

    // True when a sphere of `radius` around `world` may be seen (frustum test).
    [[nodiscard]] bool IsSphereVisible(const Vector3& world, float radius) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] float TanHalfFov() const;
};
