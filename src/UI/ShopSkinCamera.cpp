/*
 * Sets up the preview camera once, then swaps the model standing before it on each request. Awake
 * limits the camera to one layer and gives it a texture to draw into, and Take puts the models it
 * spawns on that same layer so the camera sees them. Take also notes in _owners which pool a model
 * came from, and Return needs that note to recycle it. ShowModel empties both slots before it
 * takes a new model, so it fills at most one.
 */
#include "UI/ShopSkinCamera.h"

#include "Config/ConfigParse.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderTexture.h"
#include "Platform/Resources/Layers.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/UI/RawImage.h"

namespace {
// The layer belongs to a single object, so the children of a model have to be given it too.
void SetLayerRecursively(Transform* t, int layer) {
    t->gameObject()->layer = layer;
    for (int i = 0, n = t->childCount(); i < n; ++i)
        SetLayerRecursively(t->GetChild(i), layer);
}
} // namespace

void ShopSkinCamera::Awake() {
    layerUI = Layers::NameToLayer("UI");
    if (layerUI < 0) Log::Error("[UI] ShopSkinCamera: there is no layer named \"UI\"");
    auto* camera = GetComponent<Camera>();
    if (!camera) {
        Log::Errorf("[UI] ShopSkinCamera on \"%s\" has no Camera", gameObject()->name.c_str());
        return;
    }
    // The mask has one bit per layer: layer 5 would give 1 << 5 = 32. When the lookup failed the
    // index is negative and cannot be shifted, so the camera keeps the mask it has.
    if (layerUI >= 0) camera->cullingMask = 1 << layerUI;
    camera->targetTexture =
        std::make_shared<RenderTexture>(static_cast<int>(TextureSize.x), static_cast<int>(TextureSize.y));
    if (RawImage* image = PreviewImage.Get()) image->textureId = camera->targetTexture->id();
}

void ShopSkinCamera::OnDestroy() {
    // The handles and owner notes refer to pooled models, so they are dropped before the pools are
    // cleaned.
    ObjModel_Player.Reset();
    ObjModel_Weapon.Reset();
    _owners.clear();
    for (auto& [name, pool] : _skinPool)
        if (pool) pool->CleanPool(false);
    _skinPool.clear();
}

GameObject* ShopSkinCamera::shownModel() const {
    if (GameObject* p = ObjModel_Player.Get()) return p;
    return ObjModel_Weapon.Get();
}

GameObject* ShopSkinCamera::Take(const std::string& name, Transform* parent) {
    auto it = _skinPool.find(name);
    if (it == _skinPool.end()) {
        const Template* asset = Resources::LoadTemplate(ModelPath + name);
        it = _skinPool
                 .emplace(name, asset ? Extend::Pool::GameObjPool::CreateFromResourceObj(asset, 1) : nullptr)
                 .first;
    }
    Extend::Pool::GameObjPool* pool = it->second.get();
    GameObject* model = pool ? pool->Spawn(true) : nullptr;
    if (!model) return nullptr;
    _owners[model] = pool;
    model->name = name;
    Transform* t = model->transform();
    t->SetParent(parent, false);
    // A pooled model may still carry the pose of an earlier use, so position, scale and rotation
    // are set on each take.
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalScale(Vector3::one());
    t->SetLocalRotation(Quaternion::Euler(ShowAngle));
    if (layerUI >= 0) SetLayerRecursively(t, layerUI);
    model->SetActive(true);
    return model;
}

void ShopSkinCamera::Return(Ref<GameObject>& model) {
    if (GameObject* m = model.Get()) {
        auto owner = _owners.find(m);
        if (owner != _owners.end()) {
            owner->second->Recycle(m);
            _owners.erase(owner);
        }
    }
    model.Reset();
}

bool ShopSkinCamera::ShowModel(const std::string& modelplayer, const std::string& modelweapon) {
    Return(ObjModel_Player);
    Return(ObjModel_Weapon);
    // The body wins when both names are given: the gun is then ignored, even if the body's model
    // cannot be had.
    if (!ConfigParse::StringIsNull(modelplayer)) {
        ObjModel_Player =
            Take(modelplayer, ModelParent_Player.Get() ? ModelParent_Player.Get() : transform());
        return ObjModel_Player.Get() != nullptr;
    }
    if (!ConfigParse::StringIsNull(modelweapon)) {
        ObjModel_Weapon =
            Take(modelweapon, ModelParent_Weapon.Get() ? ModelParent_Weapon.Get() : transform());
        return ObjModel_Weapon.Get() != nullptr;
    }
    return true; // nothing to show
}

void ShopSkinCamera::Reflect(TypeBuilder<ShopSkinCamera>& t) {
    t.Field("ModelParent_Player", &ShopSkinCamera::ModelParent_Player)
        .Field("ModelParent_Weapon", &ShopSkinCamera::ModelParent_Weapon)
        .Field("ShowAngle", &ShopSkinCamera::ShowAngle)
        .Field("PreviewImage", &ShopSkinCamera::PreviewImage)
        .Field("TextureSize", &ShopSkinCamera::TextureSize);
}
