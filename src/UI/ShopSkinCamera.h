// The shop's 3D preview stage: a camera drawing into a texture that a raw image of the shop
// shows, and the chosen item's model (body or gun) standing under it, taken from a pool per
// model so switching items never rebuilds a model. Without a window nothing is drawn, but the
// models are placed all the same.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Squad/GameObjPool.h"

#include <map>
#include <memory>
#include <string>

class Camera;
class RawImage;
class Transform;
template <class T> class TypeBuilder;

class ShopSkinCamera : public Component {
public:
    static constexpr const char* ModelPath = "Prefabs/Shop/";

    Ref<GameObject> ObjModel_Player;
    Ref<GameObject> ObjModel_Weapon;
    Ref<Transform> ModelParent_Player;
    Ref<Transform> ModelParent_Weapon;
    int layerUI = -1;              // the "UI" drawing layer, looked up on Awake
    Vector3 ShowAngle{0, 90, 0};   // degrees
    Ref<RawImage> PreviewImage;    // shows what the camera draws
    Vector2 TextureSize{512, 512}; // pixels of the drawn picture

    ShopSkinCamera() { SkipFrameCallbacks(); }

    // Returns the shown models to their pools, then shows `modelplayer` if it names a model,
    // else `modelweapon`. False when the model to show has no template (nothing is shown).
    bool ShowModel(const std::string& modelplayer, const std::string& modelweapon);
    void SetState(int /*state*/) {}

    // The shown model, or null.
    [[nodiscard]] GameObject* shownModel() const;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<ShopSkinCamera>& t);

private:
    // A model from its pool under `parent`; null when its template is missing.
    GameObject* Take(const std::string& name, Transform* parent);
    void Return(Ref<GameObject>& model);

    // Model name to its pool; a name whose template is missing maps to null, so it is looked
    // up (and logged) once.
    std::map<std::string, std::unique_ptr<Extend::Pool::GameObjPool>, std::less<>> _skinPool;
    std::map<const GameObject*, Extend::Pool::GameObjPool*> _owners;
};
