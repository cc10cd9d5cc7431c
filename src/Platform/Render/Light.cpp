/*
 * Keeps the enabled lights in the order they were enabled. The front one lights the scene, and
 * when it is disabled or destroyed the next takes over.
 */
#include "Platform/Render/Light.h"

#include "Platform/Core/Transform.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
} // namespace

Light::~Light() {
    std::erase(Enabled(), this);
}

void Light::OnEnable() {
    Enabled().push_back(this);
}

void Light::OnDisable() {
    std::erase(Enabled(), this);
}

Vector3 Light::direction() const {
    return transform()->forward().normalized();
}

Light* Light::main() {
    return Enabled().empty() ? nullptr : Enabled().front();
}
