// The layer name table.
#include "Platform/Resources/Layers.h"

#include <array>

namespace {
std::array<std::string, Layers::kCount>& Table() {
    // Built on first use, so code running during static initialization already finds "Default" in
    // place.
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> a;
        a[0] = "Default";
        return a;
    }();
    return names;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < kCount; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Table()[static_cast<size_t>(layer)];
}

bool Layers::Register(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    auto& t = Table();
    // Clearing comes first: done after the assignment, it would wipe the new name too. Registering
    // "UI" as 5 and then as 7 leaves 5 unnamed.
    for (auto& n : t)
        if (n == name) n.clear();
    t[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Layers::Reset() {
    auto& t = Table();
    for (auto& n : t)
        n.clear();
    t[0] = "Default";
}
