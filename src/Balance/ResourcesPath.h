// Resource paths of sounds.
#pragma once

#include <string>
#include <string_view>

// Builds a sound's resource path: "click" becomes "Sounds/click".
class ResourcesPath {
public:
    [[nodiscard]] static std::string GetSound(std::string_view name) { return "Sounds/" + std::string(name); }
};
