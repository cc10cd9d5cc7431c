// Floating damage numbers: projected from the world onto the UI layer, reused through a ring
// of idle items so a long fight creates only as many numbers as are ever on screen together.
#include "Enemy/HPManager.h"

#include "Enemy/HPItem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Camera.h"
#include "Platform/Resources/Resources.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Shell/Screens.h"

#include <algorithm>

// ShowHP projects a world point onto the layer, takes an item from the idle ring or creates one,
// and puts it at the front of _hintItems. One frame after the item's animation ends, HPItem calls
// RecoveryItem, which moves it from that list into the ring. Until then the hidden item still
// counts towards the limit. The ring hands items out oldest first and grows when full.
HPManager::HPManager() {
    SkipFrameCallbacks();
    // ShowHP refuses to go past this size, so the list never has to reallocate.
    _hintItems.reserve(MAX_HINTITEM_HEIGHT);
}

void HPManager::ShowHP(int hp, Camera* camera, Transform* from) {
    if (static_cast<int>(_hintItems.size()) >= MAX_HINTITEM_HEIGHT) return;
    RectTransform* parent = Layer();
    if (!parent || !camera || !from) {
        if (!_reportedMissing)
            Log::Errorf("[Enemy] HPManager: cannot show a damage number (%s missing)",
                        !parent ? "RTParent" : (!camera ? "camera" : "hit point"));
        // Both failure paths share this flag, so after one has been logged the other stays silent
        // too.
        _reportedMissing = true;
        return;
    }

    // Two cameras are involved: the caller's takes the world point to the screen, and the UI
    // camera takes the screen point into the layer.
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(
        [camera](const Vector3& p) { return camera->WorldToScreenPoint(p); }, from->position());
    Vector2 local{0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, Screens::Instance().UICamera(),
                                                             local);

    HPItem* item = TakeIdle();
    if (!item) {
        const Template* asset = ObjHP.empty() ? nullptr : Resources::LoadTemplate(ObjHP);
        GameObject* go = asset ? Resources::Instantiate(asset, parent->transform()) : nullptr;
        item = go ? go->GetComponent<HPItem>() : nullptr;
        if (!item) {
            if (!_reportedMissing)
                Log::Errorf("[Enemy] HPManager: ObjHP \"%s\" gives no HPItem", ObjHP.c_str());
            _reportedMissing = true;
            // An object without an HPItem could never be recycled, so it is removed at once.
            if (go) Object::Destroy(go);
            return;
        }
        go->transform()->SetLocalPosition({0, 0, 0});
        // Rotation is set only on creation, while scale and position are set again on every show.
        go->transform()->SetLocalRotation(Quaternion::identity());
    }

    Transform* t = item->transform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({local.x, local.y, 0});
    item->SetValue(hp);
    t->SetAsLastSibling(); // drawn over the older numbers
    // Activation comes after text and position, so a reused number appears complete; it also
    // triggers OnEnable, which restarts the animation.
    item->gameObject()->SetActive(true);
    _hintItems.insert(_hintItems.begin(), Ref<HPItem>(item));
}

void HPManager::RecoveryItem(HPItem* item) {
    if (!item) return;
    auto it = std::find(_hintItems.begin(), _hintItems.end(), Ref<HPItem>(item));
    if (it != _hintItems.end()) _hintItems.erase(it);
    // An item handed back twice must not be handed out twice.
    for (int i = 0; i < _recoveryCount; ++i)
        if (_recoveryItems[static_cast<size_t>((_recoveryHead + i) %
                                               static_cast<int>(_recoveryItems.size()))] == Ref<HPItem>(item))
            return;
    // The item is in neither list at this point, so it enters the ring exactly once.
    PushIdle(item);
}

RectTransform* HPManager::Layer() {
    if (RectTransform* rt = RTParent.Get()) return rt;
    GameObject* canvas = GameObject::Find("/UIRoot/BottomCanvas");
    if (!canvas) return nullptr;
    GameObject* layer = GameObject::Create("HPLayer", canvas->transform());
    auto* rt = layer->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    _ownLayer = layer;
    // Storing the layer here makes later calls return at the first line. _ownLayer separately
    // marks it as ours, so OnDestroy leaves a layer set by the scene alone.
    RTParent = rt;
    return rt;
}

void HPManager::OnDestroy() {
    if (GameObject* layer = _ownLayer.Get()) Object::Destroy(layer);
}

HPItem* HPManager::TakeIdle() {
    while (_recoveryCount > 0) {
        Ref<HPItem> ref = _recoveryItems[static_cast<size_t>(_recoveryHead)];
        // The head wraps round: in a ring of 8, taking slot 7 moves it to slot 0.
        _recoveryHead = (_recoveryHead + 1) % static_cast<int>(_recoveryItems.size());
        --_recoveryCount;
        if (HPItem* item = ref.Get()) return item; // numbers destroyed meanwhile are skipped
    }
    return nullptr;
}

void HPManager::PushIdle(HPItem* item) {
    int capacity = static_cast<int>(_recoveryItems.size());
    // An empty ring counts as full (0 == 0), so the first push grows it to 8 before any modulo by
    // capacity; later it doubles.
    if (_recoveryCount == capacity) {
        // Grow: unroll the ring into a larger one, oldest first.
        std::vector<Ref<HPItem>> grown(static_cast<size_t>(std::max(8, capacity * 2)));
        // With 8 items and the head at 3, slots 3 to 7 and then 0 to 2 land in 0 to 7, and the new
        // item takes slot 8.
        for (int i = 0; i < _recoveryCount; ++i)
            grown[static_cast<size_t>(i)] =
                _recoveryItems[static_cast<size_t>((_recoveryHead + i) % capacity)];
        _recoveryItems = std::move(grown);
        _recoveryHead = 0;
        capacity = static_cast<int>(_recoveryItems.size());
    }
    // The first free slot follows the last item: head 6 with 3 items in a ring of 8 gives slot 1.
    _recoveryItems[static_cast<size_t>((_recoveryHead + _recoveryCount) % capacity)] = item;
    ++_recoveryCount;
}
