// Draws one built-in primitive with a shared material, a colour tint and an optional
// property block. Renderers with the same mesh, material and transparency share one
// instanced draw call. Casts no shadows.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Render/EnabledList.h"
#include "Platform/Render/MaterialPropertyBlock.h"
#include "Platform/Render/PrimitiveMesh.h"

#include <string>

class Material;

class MeshRenderer : public Component {
public:
    MeshRenderer() { SkipFrameCallbacks(); }

    PrimitiveType mesh = PrimitiveType::Box;
    Color color = Color::white(); // multiplies the material's colour

    // Resource path of the shared material ("Materials/Road"); empty: plain white.
    [[nodiscard]] const std::string& materialPath() const { return _materialPath; }
    void SetMaterialPath(const std::string& path);
    [[nodiscard]] std::string materialPathValue() const { return _materialPath; } // for the field registry
    // The shared material, loaded on first use.
    [[nodiscard]] Material* sharedMaterial() const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    [[nodiscard]] const MaterialPropertyBlock& propertyBlock() const { return _block; }
    // For texture-offset tweens: changes the block in place.
    [[nodiscard]] MaterialPropertyBlock& mutablePropertyBlock() { return _block; }

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] static const EnabledList<MeshRenderer>& enabledRenderers() {
        return EnabledList<MeshRenderer>::Of();
    }

private:
    std::string _materialPath;
    mutable Material* _material = nullptr;
    mutable uint32_t _materialGeneration = 0;
    MaterialPropertyBlock _block;
    EnabledList<MeshRenderer>::Slot _listSlot;
};
