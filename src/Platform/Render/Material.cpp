/*
 * Loads each material path once and hands out the same object until the cache is cleared. Failed
 * loads are cached too, as a plain material with its own id. Clearing destroys the loaded
 * materials and raises the generation, which holders compare with the one they saved before using
 * their pointer.
 */
#include "Platform/Render/Material.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/DataAsset.h"

#include <memory>
#include <unordered_map>

namespace {

struct MaterialCache {
    std::unordered_map<std::string, std::unique_ptr<Material>> byPath;
    // Starts at 1 because 0 belongs to the default material. ClearCache does not rewind it, so a
    // reloaded material gets a new id.
    uint32_t nextId = 1;
    uint32_t generation = 1;
};

MaterialCache& Cache() {
    static MaterialCache cache;
    return cache;
}

void RegisterMaterialRecord() {
    if (TypeRegistry::FindFor<Material>()) return;
    TypeRegistry::Record<Material>("Material", [](TypeBuilder<Material>& t) {
        t.Field("color", &Material::color)
            .Field("texture", &Material::texture)
            .Field("textureOffset", &Material::textureOffset)
            .Field("textureScale", &Material::textureScale)
            .Field("transparent", &Material::transparent)
            .Field("grey", &Material::grey)
            .Field("unlit", &Material::unlit);
    });
}

bool TexturePathAllowed(std::string_view p) {
    return p.empty() || p.starts_with("Image/") || p.starts_with("Textures/");
}

} // namespace

// Lives outside the cache, so this pointer stays valid across ClearCache.
Material* Material::Default() {
    static Material fallback;
    return &fallback;
}

Material* Material::Load(std::string_view path) {
    if (path.empty()) return Default();
    MaterialCache& cache = Cache();
    std::string key(path);
    if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second.get();

    RegisterMaterialRecord();
    auto material = std::make_unique<Material>();
    if (!DataAsset::Load(path, *material)) {
        // Remember the failure as the default look so the error is logged once, not per frame.
        Log::Errorf("[Render] material \"%s\" could not be loaded; drawing it plain white", key.c_str());
        *material = Material{};
    } else if (!TexturePathAllowed(material->texture)) {
        Log::Errorf("[Render] material \"%s\": texture \"%s\" is not under Image/ or Textures/", key.c_str(),
                    material->texture.c_str());
        material->texture.clear();
    }
    // Set after loading, because the reset above would wipe both.
    material->_path = key;
    material->_id = cache.nextId++;
    Material* raw = material.get();
    cache.byPath.emplace(std::move(key), std::move(material));
    return raw;
}

void Material::ClearCache() {
    MaterialCache& cache = Cache();
    cache.byPath.clear();
    ++cache.generation;
}

uint32_t Material::cacheGeneration() {
    return Cache().generation;
}
