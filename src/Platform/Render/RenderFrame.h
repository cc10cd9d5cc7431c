// One frame of the 3D scene as flat data, built by pure logic (RenderFrameBuilder) and read by
// a backend: instanced mesh batches, camera-facing labels and effect triangles, with the
// camera, light and fog they are seen with. The UI layer travels separately (UiDrawList).
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Matrix4x4.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Render/PrimitiveMesh.h"
#include "Platform/Render/TextMesh.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Material;

struct MeshInstance {
    Matrix4x4 model;
    Color color;            // material x renderer x property block
    Vector2 uvOffset{0, 0}; // material offset, or the property block's
    Vector2 uvScale{1, 1};
};

// Renderers that share mesh, material and transparency: one instanced draw call.
struct MeshBatch {
    PrimitiveType mesh = PrimitiveType::Box;
    const Material* material = nullptr;
    bool transparent = false;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

struct LabelItem {
    std::string_view text; // points into the TextMesh; valid for this frame's drawing
    Vector3 position;
    Color color;
    float height = 1; // world height of one line
    TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;
};

// Untextured coloured triangles (particles and trails), already facing the camera.
struct EffectVertex {
    Vector3 position;
    Color color;
};

struct RenderFrame {
    bool hasCamera = false;
    // 0: the screen; else the RenderTexture id drawn into, screenSize being its size.
    uint32_t targetTexture = 0;
    Vector2 screenSize{1, 1};
    Matrix4x4 view, projection;
    Vector3 cameraPosition, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    Color clearColor;

    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;
    Color ambient;
    Vector3 lightDirection{0, -1, 0}; // where the light travels
    Color lightColor;                 // colour x intensity

    // Opaque batches first, then transparent ones (drawn back to front per batch order).
    std::vector<MeshBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<LabelItem> labels;
    std::vector<EffectVertex> effects; // triangle list

    // Keeps storage, so a steady frame allocates nothing.
    void Clear() {
        hasCamera = false;
        targetTexture = 0;
        batches.clear();
        instances.clear();
        labels.clear();
        effects.clear();
    }
};
