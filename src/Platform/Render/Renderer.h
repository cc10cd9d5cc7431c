// The contract every rendering backend provides (the GLES3 one for windows and phones, the
// null one for headless runs). A frame: BeginFrame, DrawScene, DrawUi, EndFrame; stats()
// then tells what the frame cost. Backends draw what they are given and decide nothing.
#pragma once

#include "Platform/Core/Vector2.h"

struct RenderFrame;
struct UiDrawList;

// Named as they appear in the app's JSON stats line.
struct RenderStats {
    int draw_calls = 0;
    int triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame on a drawable of `screenSize` pixels; resets the stats.
    virtual void BeginFrame(Vector2 screenSize) = 0;
    // Clears to the frame's camera colour and draws its batches, labels and effects.
    virtual void DrawScene(const RenderFrame& frame) = 0;
    // Draws the UI layer over the scene, items in list order.
    virtual void DrawUi(const UiDrawList& ui) = 0;
    // Finishes the frame (a windowed backend presents it).
    virtual void EndFrame() = 0;
    // Draw calls and triangles since BeginFrame.
    [[nodiscard]] virtual RenderStats stats() const = 0;
};
