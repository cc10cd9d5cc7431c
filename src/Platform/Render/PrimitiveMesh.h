// The built-in meshes every renderer draws from: box, sphere, capsule, cylinder, plane, quad, and
// a low-poly sphere for bullets.
// Generated once as plain vertex/index arrays so both backends and the batching counts agree.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"

#include <cstdint>
#include <vector>

enum class PrimitiveType : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, LowSphere, Count };

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

class PrimitiveMesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices; // triangle list
    float boundsRadius = 0;        // sphere around the origin holding every vertex (unit scale)

    [[nodiscard]] int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // The shared mesh of a kind, built on first use. Sizes are those of the usual unit
    // primitives: box 1, spheres diameter 1, capsule 1 wide and 2 tall, plane 10 x 10 on y = 0.
    [[nodiscard]] static const PrimitiveMesh& Get(PrimitiveType type);
};
