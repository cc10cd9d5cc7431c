/*
 * Counts the draw calls and triangles a frame would cost, without drawing. BeginFrame zeroes the
 * totals, then the scene and UI passes add theirs, so it must come first in each frame.
 */
#include "Platform/Render/NullRenderer.h"

#include "Platform/Render/RenderFrame.h"
#include "Platform/Render/UiBatching.h"

RenderStats NullRenderer::Cost(const RenderFrame& frame) {
    RenderStats s;
    if (!frame.hasCamera) return s;
    for (const MeshBatch& b : frame.batches) {
        ++s.draw_calls;
        s.triangles += PrimitiveMesh::Get(b.mesh).triangleCount() * static_cast<int>(b.instanceCount);
    }
    if (!frame.labels.empty()) {
        ++s.draw_calls;
        // Each label is a quad of two triangles, and all labels share one call.
        s.triangles += 2 * static_cast<int>(frame.labels.size());
    }
    if (!frame.effects.empty()) {
        ++s.draw_calls;
        // Effects are a flat vertex list, three to a triangle: 12 vertices make 4.
        s.triangles += static_cast<int>(frame.effects.size() / 3);
    }
    return s;
}

RenderStats NullRenderer::Cost(const UiDrawList& ui) {
    RenderStats s;
    const UiDrawItem* previous = nullptr;
    for (const UiDrawItem& item : ui.items) {
        int tris = UiBatching::Triangles(item);
        // Items without triangles are skipped before the comparison, so an empty one between two
        // matching items does not split their batch.
        if (tris == 0) continue;
        if (!previous || !UiBatching::SameBatch(*previous, item)) ++s.draw_calls;
        s.triangles += tris;
        previous = &item;
    }
    return s;
}

void NullRenderer::BeginFrame(Vector2 /*screenSize*/) {
    _stats = {};
    _meshBatches = _labelCalls = _effectCalls = _uiCalls = 0;
}

void NullRenderer::DrawScene(const RenderFrame& frame) {
    RenderStats s = Cost(frame);
    // Without a camera Cost returns zeros, so the per-kind counts must be zero as well.
    _meshBatches = frame.hasCamera ? static_cast<int>(frame.batches.size()) : 0;
    _labelCalls = frame.hasCamera && !frame.labels.empty() ? 1 : 0;
    _effectCalls = frame.hasCamera && !frame.effects.empty() ? 1 : 0;
    _stats.draw_calls += s.draw_calls;
    _stats.triangles += s.triangles;
}

void NullRenderer::DrawUi(const UiDrawList& ui) {
    RenderStats s = Cost(ui);
    _uiCalls = s.draw_calls;
    _stats.draw_calls += s.draw_calls;
    _stats.triangles += s.triangles;
}
