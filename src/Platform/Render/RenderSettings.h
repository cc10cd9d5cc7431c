// Scene-wide look: fog and ambient light. Set from a scene's "render" settings section or by
// code; read by the frame builder. One set per process, like the active scene.
#pragma once

#include "Platform/Core/Color.h"

class FieldNode;

class RenderSettings {
public:
    static constexpr bool kRecordType = true;

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0; // linear fog: none before start, full at end
    float fogEndDistance = 300;
    Color ambientLight{0.4f, 0.4f, 0.4f, 1};

    [[nodiscard]] static RenderSettings& current();
    // Back to the defaults (a scene without a "render" section looks the same every time).
    static void Reset();
    // Applies a "render" settings section; on any error the section is refused as a whole and
    // the settings stay as they were.
    static bool Apply(const FieldNode& section);
};
