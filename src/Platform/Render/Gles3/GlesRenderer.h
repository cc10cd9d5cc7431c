// The OpenGL ES 3 backend: instanced primitive meshes lit by one directional light with fog,
// textured materials, camera-facing labels and effects, then the UI layer. Needs a current
// GLES 3.0 context (the SDL host makes one) before Initialize. No GL types leak from here.
#pragma once

#include "Platform/Render/Renderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class GlesRenderer final : public Renderer {
public:
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete; // owns GL objects of one context
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; loads the label font from the resource
    // path `fontPath` ("Fonts/GameFont"). Logs and returns false when the context cannot.
    bool Initialize(std::string_view fontPath);

    void BeginFrame(Vector2 screenSize) override;
    void DrawScene(const RenderFrame& frame) override;
    void DrawUi(const UiDrawList& ui) override;
    void EndFrame() override;
    [[nodiscard]] RenderStats stats() const override;

    // The drawn frame as RGBA rows, top row first (call before the host presents it).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    struct State;
    std::unique_ptr<State> _s;
};
