#include "Platform/Render/MeshRenderer.h"

#include "Platform/Render/Material.h"

namespace {
EnabledList<MeshRenderer>& List() {
    static EnabledList<MeshRenderer> list;
    return list;
}
} // namespace

MeshRenderer::~MeshRenderer() {
    List().Remove(_listSlot);
}

void MeshRenderer::OnEnable() {
    List().Add(this, _listSlot);
}

void MeshRenderer::OnDisable() {
    List().Remove(_listSlot);
}

const EnabledList<MeshRenderer>& MeshRenderer::enabledRenderers() {
    return List();
}

void MeshRenderer::SetMaterialPath(const std::string& path) {
    if (path == _materialPath) return;
    _materialPath = path;
    _material = nullptr;
}

Material* MeshRenderer::sharedMaterial() const {
    if (!_material || _materialGeneration != Material::cacheGeneration()) {
        _material = Material::Load(_materialPath);
        _materialGeneration = Material::cacheGeneration();
    }
    return _material;
}
