// A directional light: colour and intensity, shining along its transform's +z. The scene is
// lit by the first enabled one; without any, meshes get a soft default from above.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"

class Light : public Component {
public:
    Light() { SkipFrameCallbacks(); }
    ~Light() override;

    Color color = Color::white();
    float intensity = 1;

    [[nodiscard]] Vector3 direction() const; // where the light travels, unit length
    // The light that shades the scene, or nullptr.
    [[nodiscard]] static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};
