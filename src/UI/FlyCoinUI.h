// The coin flight layer "FlyCoinUI" (top layer): coin icons burst out of the spot where coins
// were earned and fly to the coin bar. Icons come from a pool and wait in a queue for reuse;
// flights run on the start-up object, so closing the panel does not cut them short.
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Tween/Easing.h"
#include "Platform/UI/Image.h"
#include "UI/UIBase.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Camera;
namespace Extend::Pool {
class GameObjPool;
}

class FlyCoinUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_To;
    Ref<GameObject> Gobj_Content;
    Ref<GameObject> Gobj_From;
    Ref<GameObject> Gobj_CoinItem;
};

class FlyCoinUI : public FlyCoinUIBase {
public:
    static constexpr const char* NAME = "FlyCoinUI";
    static constexpr float FlyDelay = 1.0f;
    static constexpr float FlyInterval = 0.1f;
    static constexpr float FlyTime = 0.3f;

    struct IconTransform {
        Ref<Transform> transform;
        Ref<Image> image;
    };
    struct FlyData {
        int mCount = 0;
        Ref<Camera> mFromCamera; // sees mFromTrans; empty for an interface object
        Ref<Camera> mToCamera;
        Ref<Transform> mFromTrans;
        Ref<Transform> mTargetTrans;
        std::string mIconSprite;
    };
    struct ResFlyAtt {
        float scaleTimer = 0.383f;
        float scaleCloseTimer = 0.2f;
        float delayTimer = 0.4f;
        float flyTimer = 1.0f;
        float flyInterval = 0.1f;
        Ease easeType = Ease::InOutSine;
        float jump_time = 0.1f; // kept for the data; nothing reads it
        float jump_power = 5;
        float minX = -35, maxX = 35, minY = -35, maxY = 0;
    };

    // The panel's own parts, bound when it is created.
    Ref<GameObject> ObjContent;
    Ref<Transform> TranFrom;
    Ref<Transform> TransTo;
    std::vector<Ref<Image>> AllCoin;
    bool canjump = true;
    static const ResFlyAtt _FlyAtt; // the flight's timings (constant data)

    // Flies coin icons from `fromTrans` to `toTrans` (usually GameBaseUI::TransCoin). A camera
    // is the 3D camera that sees a world object; null for an object of the interface. Opens the
    // panel when needed; nothing (logged) without the "Main" object to run the flight on.
    static void ShowFlyOneCoin(Transform* fromTrans, Transform* toTrans, const std::string& icon, int count,
                               Camera* fromCamera, Camera* toCamera);
    // The coin picture's path.
    [[nodiscard]] static const std::string& SprCoin();
    // Seconds a full flight takes (of the existing panel; without one, of a flight of no icons).
    [[nodiscard]] static float AllFlyTime();
    // The icons' stagger for `count` coins: IconCountFor(count) x the flight's interval.
    [[nodiscard]] static float GetAnimationTimeForCount(int count);
    // Icons a flight of `count` coins shows: `count` below 5 (none when negative), 5 below 100,
    // else 10.
    [[nodiscard]] static int IconCountFor(int count);

    FlyCoinUI();
    ~FlyCoinUI() override;
    void OnInitialize(Transform* uiRoot) override;
    void OnDestory() override;

    // A point seen by `camera` (the interface camera when null) in the panel root's space.
    [[nodiscard]] Vector3 GetRelativeLocalPosition(Transform* t, Camera* camera) const;
    // Up to `count` icons, reused from the queue or else new from the pool under itemParent
    // (no new ones, logged, without the "Content/CoinItem" template).
    std::vector<IconTransform> GetFlyGoldList(int count, Transform* itemParent);
    std::vector<IconTransform> GetFlyList(int count, Transform* itemParent) {
        return GetFlyGoldList(count, itemParent);
    }
    // Flies one icon from oripos, after a small random burst, to toPos: `callback` on arrival,
    // `recycle` once it has shrunk away.
    void FlySingleTrans(const IconTransform& item, Vector3 oripos, Vector3 toPos,
                        std::function<void()> callback, std::function<void()> recycle);
    // Hides the icon and queues it for reuse.
    void RecycleGold(const IconTransform& t);

    [[nodiscard]] int flyCount() const { return flycount; }
    [[nodiscard]] size_t cachedIcons() const { return CacheFlyGolds.size(); }
    [[nodiscard]] GameObject* toObject() const { return Gobj_To.Get(); }
    [[nodiscard]] int pooledIconsMade() const;

private:
    static Routine Fly(FlyData data, float delay);
    [[nodiscard]] static FlyCoinUI* Current();

    std::deque<IconTransform> CacheFlyGolds;
    int flycount = 0;
    std::unique_ptr<Extend::Pool::GameObjPool> _iconPool;
};

inline const FlyCoinUI::ResFlyAtt FlyCoinUI::_FlyAtt{};
