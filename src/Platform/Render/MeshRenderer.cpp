/*
 * Joins the list of enabled renderers while enabled, and resolves its material lazily.
 */
#include "Platform/Render/MeshRenderer.h"

#include "Platform/Render/Material.h"

void MeshRenderer::OnEnable() {
    _listSlot.Join(this);
}

void MeshRenderer::OnDisable() {
    _listSlot.Leave();
}

void MeshRenderer::SetMaterialPath(const std::string& path) {
    if (path == _materialPath) return;
    _materialPath = path;
    _material = nullptr;
}

Material* MeshRenderer::sharedMaterial() const {
    // The generation check comes before any use of the cached pointer, which dangles once the
    // cache has been cleared.
    if (!_material || _materialGeneration != Material::cacheGeneration()) {
        _material = Material::Load(_materialPath);
        _materialGeneration = Material::cacheGeneration();
    }
    return _material;
}
