// Layer names for data files and code: 32 layers, "Default" is 0. Other names come from a
// scene's "layers" settings or from code at start-up.
#pragma once

#include <string>
#include <string_view>

class Layers {
public:
    static constexpr int kCount = 32;

    // The layer called `name`, or -1 when no layer has that name.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The name of `layer`, or empty when it has none (or is out of range).
    [[nodiscard]] static const std::string& LayerToName(int layer);
    // Names `layer`; a name already used by another layer moves here. False when out of range.
    static bool Register(int layer, std::string name);
    // Back to only "Default" (tests, scene tools).
    static void Reset();
};
