// Turns the enabled cameras' view of the scene into a RenderFrame: culls mesh renderers,
// groups them by (mesh, material, transparency) into instanced batches, gathers labels and
// expands particles and trails into camera-facing triangles. Pure logic, no GL.
#pragma once

#include "Platform/Render/RenderFrame.h"

#include <cstdint>
#include <vector>

class Camera;
class MeshRenderer;

class RenderFrameBuilder {
public:
    // Fills `out` for `camera` (nullptr: Camera::main()); without a camera `out` is left
    // empty with hasCamera false. Scratch storage is kept between calls.
    void Build(RenderFrame& out, const Camera* camera = nullptr);

private:
    struct SortEntry {
        uint64_t key;
        float distance;
        const MeshRenderer* renderer;
    };
    void BuildMeshes(RenderFrame& out, const Camera& camera);
    void BuildLabels(RenderFrame& out, const Camera& camera);
    void BuildEffects(RenderFrame& out, const Camera& camera);

    std::vector<SortEntry> _entries;
};
