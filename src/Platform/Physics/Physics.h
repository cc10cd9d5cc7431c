// Process-facing facade over the active engine's PhysicsWorld: gravity, named layers and the
// collision matrix (set by scene data through ApplySettings), and raycasts.
#pragma once

#include "Platform/Core/Vector3.h"
#include "Platform/Physics/RaycastHit.h"

#include <string>
#include <string_view>

class FieldNode;

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1;

    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    // Layers by name (the shared Layers table; "Default" is layer 0). -1 when unknown.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    [[nodiscard]] static std::string LayerToName(int layer);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);

    // Nearest collider hit by the ray within maxDistance on a layer in layerMask (triggers
    // included; swept bullet bodies are not in the ray's world).
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);

    // Reads {"layers": [...], "ignore": [[a, b], ...], "gravity": [x, y, z]}; every member is
    // optional. "layers" names layers 0..n-1 in order; "ignore" replaces the whole matrix.
    // Bad entries are logged and skipped.
    static void ApplySettings(const FieldNode& node);
};
