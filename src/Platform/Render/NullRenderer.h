// The headless backend: draws nothing but counts what a real backend would, with the same
// batching, so tests and the simulator can check the draw-call budget without a GPU.
#pragma once

#include "Platform/Render/Renderer.h"

class NullRenderer final : public Renderer {
public:
    void BeginFrame(Vector2 screenSize) override;
    void DrawScene(const RenderFrame& frame) override;
    void DrawUi(const UiDrawList& ui) override;
    void EndFrame() override {}
    [[nodiscard]] RenderStats stats() const override { return _stats; }

    // Counts of the last DrawScene, per kind, for tests.
    [[nodiscard]] int meshBatches() const { return _meshBatches; }
    [[nodiscard]] int labelCalls() const { return _labelCalls; }
    [[nodiscard]] int effectCalls() const { return _effectCalls; }
    [[nodiscard]] int uiCalls() const { return _uiCalls; }

    // What a scene frame costs, as every backend counts it: one instanced call per batch, one
    // call for all labels (one atlas), one for all effect triangles.
    [[nodiscard]] static RenderStats Cost(const RenderFrame& frame);
    [[nodiscard]] static RenderStats Cost(const UiDrawList& ui);

private:
    RenderStats _stats;
    int _meshBatches = 0, _labelCalls = 0, _effectCalls = 0, _uiCalls = 0;
};
