// Floating damage numbers over the user-interface layer: placed over a world point and
// recycled, at most MAX_HINTITEM_HEIGHT on screen at once.
#pragma once

#include "Platform/Core/Ref.h"
#include "Shell/MonoSingleton.h"

#include <string>
#include <vector>

class Camera;
class HPItem;
class RectTransform;
class Template;
class Transform;

class HPManager : public MonoSingleton<HPManager> {
public:
    static constexpr int MAX_HINTITEM_HEIGHT = 80;

    HPManager();

    std::string ObjHP;           // template path of one number
    Ref<RectTransform> RTParent; // the layer the numbers sit in

    // Shows `hp` over `from` as `camera` sees it; dropped when the screen is full.
    void ShowHP(int hp, Camera* camera, Transform* from);
    void RecoveryItem(HPItem* item);

    void OnDestroy() override;

    [[nodiscard]] int ShowingCount() const { return static_cast<int>(_hintItems.size()); }
    [[nodiscard]] int IdleCount() const { return _recoveryCount; }

private:
    // RTParent, or a full-screen layer of our own on the bottom canvas when the scene set none
    // (the panel root lives in another scene, which scene references cannot reach).
    [[nodiscard]] RectTransform* Layer();
    [[nodiscard]] HPItem* TakeIdle();
    void PushIdle(HPItem* item);

    std::vector<Ref<HPItem>> _hintItems; // newest first
    // Idle numbers as a ring, so reuse allocates nothing once the ring is big enough.
    std::vector<Ref<HPItem>> _recoveryItems;
    int _recoveryHead = 0;
    int _recoveryCount = 0;
    Ref<GameObject> _ownLayer;
    bool _reportedMissing = false; // one error per manager, not one per hit
};
