/*
 * Animates coin icons from an earning spot to a target. ShowFlyOneCoin opens the panel and starts
 * the Fly routine on the start-up object; Fly converts both ends to the panel root's space, takes
 * icons from GetFlyGoldList and sends them off one by one with FlySingleTrans. A finished icon
 * returns through RecycleGold to the queue that GetFlyGoldList empties first. Since a flight can
 * outlast the panel, the routine and its callbacks look the panel up again with Current. flycount
 * tracks overlapping flights, so that the last one hides the target object.
 */
#include "UI/FlyCoinUI.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Shell/RoutineHost.h"
#include "Squad/GameObjPool.h"
#include "UI/GameBaseUI.h"
#include "UI/UIManager.h"

void FlyCoinUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_To = FindObject(uiRoot, "To");
    Gobj_Content = FindObject(uiRoot, "Content");
    Gobj_From = FindObject(uiRoot, "Content/From");
    Gobj_CoinItem = FindObject(uiRoot, "Content/CoinItem");
}

// Defined here because the header only declares GameObjPool, and destroying the unique_ptr needs
// the full type.
FlyCoinUI::FlyCoinUI() = default;
FlyCoinUI::~FlyCoinUI() = default;

void FlyCoinUI::OnInitialize(Transform* uiRoot) {
    FlyCoinUIBase::OnInitialize(uiRoot);
    AllCoin.clear();
    if (GameObject* from = Gobj_From.Get()) {
        std::vector<Image*> images;
        // The true argument takes in inactive children as well; the number found sets the length
        // reported by AllFlyTime.
        from->GetComponentsInChildren(images, true);
        for (Image* i : images)
            AllCoin.emplace_back(i);
    }
    ObjContent = Gobj_Content;
    TranFrom = Gobj_From ? Gobj_From->transform() : nullptr;
    TransTo = Gobj_To ? Gobj_To->transform() : nullptr;
    if (GameObject* c = ObjContent.Get()) c->SetActive(false);
}

void FlyCoinUI::OnDestory() {
    // The queue only refers to icons that the pool made, so it is emptied before the pool goes.
    CacheFlyGolds.clear();
    if (_iconPool) _iconPool->CleanPool(false);
    _iconPool.reset();
}

const std::string& FlyCoinUI::SprCoin() {
    static const std::string path = "Image/t_qian_1";
    return path;
}

// Uses the panel's own icons and the class constants, not _FlyAtt: 10 icons give 10 x 0.1 + 1.0 +
// 0.3 = 2.3 seconds, no panel gives 1.3.
float FlyCoinUI::AllFlyTime() {
    const FlyCoinUI* ui = Current();
    const size_t icons = ui ? ui->AllCoin.size() : 0;
    return static_cast<float>(icons) * FlyInterval + FlyDelay + FlyTime;
}

int FlyCoinUI::IconCountFor(int count) {
    return count < 5 ? (count < 0 ? 0 : count) : (count < 100 ? 5 : 10);
}

float FlyCoinUI::GetAnimationTimeForCount(int count) {
    return static_cast<float>(IconCountFor(count)) * _FlyAtt.flyInterval;
}

// Null when no such panel exists or the one under this name has another type, so callers must test
// the result.
FlyCoinUI* FlyCoinUI::Current() {
    return dynamic_cast<FlyCoinUI*>(UIManager::Instance().GetUIByName(NAME));
}

int FlyCoinUI::pooledIconsMade() const {
    return _iconPool ? _iconPool->spawnedCount() : 0;
}

void FlyCoinUI::ShowFlyOneCoin(Transform* fromTrans, Transform* toTrans, const std::string& icon, int count,
                               Camera* fromCamera, Camera* toCamera) {
    UIManager& ui = UIManager::Instance();
    if (!ui.IsTheUIShowing(NAME)) ui.ShowGameUI(NAME, {});
    if (!Current()) return;
    // Flights outlive the panel's visibility: they run on the start-up object.
    Component* host = MainRoutineHost();
    if (!host) {
        Log::Error("[UI] FlyCoinUI: no \"Main\" object to run the coin flight on");
        return;
    }
    FlyData data;
    data.mCount = count;
    data.mFromCamera = fromCamera;
    data.mToCamera = toCamera;
    data.mFromTrans = fromTrans;
    data.mTargetTrans = toTrans;
    data.mIconSprite = icon;
    host->StartRoutine(Fly(std::move(data), 0));
    // Icons land one flight after another, a flight's time after their start.
    if (const int n = IconCountFor(count); n > 0 && toTrans && toTrans == GameBaseUI::CoinTarget()) {
        const float first = _FlyAtt.scaleTimer + _FlyAtt.delayTimer + _FlyAtt.flyTimer;
        GameBaseUI::CoinsOnTheWay(first, first + static_cast<float>(n - 1) * _FlyAtt.flyInterval);
    }
}

// Takes the data by value, because the routine goes on after the caller has returned and its frame
// needs its own copy.
Routine FlyCoinUI::Fly(FlyData data, float delay) {
    FlyCoinUI* self = Current();
    if (!self) co_return;
    if (GameObject* to = self->Gobj_To.Get(); to && !to->activeSelf()) to->SetActive(true);
    // Counted before the first wait, so another flight that ends meanwhile does not hide the
    // target object.
    ++self->flycount;
    if (delay > 0.01f) co_await WaitForSeconds(delay);

    // The panel may have been destroyed while we waited: look it up after every wait.
    if (!(self = Current())) co_return;
    // Both ends are worked out once, so the icons do not follow an object that moves later. A
    // source that is gone gives the zero point.
    const Vector3 from = self->GetRelativeLocalPosition(data.mFromTrans.Get(), data.mFromCamera.Get());
    Transform* target = data.mTargetTrans.Get();
    if (!target) {
        --self->flycount;
        co_return;
    }
    const Vector3 to = self->GetRelativeLocalPosition(target, data.mToCamera.Get());

    const int n = IconCountFor(data.mCount);
    // May hold fewer than n icons when the pool cannot supply them. The list belongs to this
    // routine, so it stays valid across the waits even if the panel goes.
    std::vector<IconTransform> icons = self->GetFlyGoldList(n, self->Tran_UIRoot.Get());
    for (const IconTransform& item : icons) {
        if (!(self = Current())) co_return;
        if (Image* img = item.image.Get()) {
            img->SetSprite(data.mIconSprite);
            if (img->hasValidSprite()) img->SetNativeSize();
        }
        if (Transform* t = item.transform.Get()) t->SetLocalScale(Vector3(1, 1, 1));
        self->FlySingleTrans(item, from, to, {}, [item] {
            // The icon may finish after the panel is gone, in which case it is not queued.
            if (FlyCoinUI* ui = Current()) ui->RecycleGold(item);
        });
        co_await WaitForSeconds(_FlyAtt.flyInterval);
    }
    // The last icon started one interval before this wait, so it lands 0.1 seconds before the wait
    // ends. For 5 icons that is 2.183 against 0.5 + 1.783 = 2.283.
    co_await WaitForSeconds(_FlyAtt.flyTimer + _FlyAtt.scaleTimer + _FlyAtt.delayTimer);

    if (!(self = Current())) co_return;
    // Only the last running flight hides the target object.
    if (--self->flycount <= 0) {
        self->flycount = 0;
        if (GameObject* g = self->Gobj_To.Get()) g->SetActive(false);
    }
}

// Goes from world to screen to the root's local plane, so points seen by different cameras end up
// in one space. A missing object, a missing root rectangle or a failed conversion gives the zero
// point.
Vector3 FlyCoinUI::GetRelativeLocalPosition(Transform* t, Camera* camera) const {
    if (!t) return {};
    UiCamera* uiCamera = UIManager::Instance().UICamera();
    const Vector3 world = t->position();
    const Vector2 screen =
        camera ? RectTransformUtility::WorldToScreenPoint(
                     [camera](const Vector3& w) { return camera->WorldToScreenPoint(w); }, world)
               : RectTransformUtility::WorldToScreenPoint(uiCamera, world);
    Transform* root = Tran_UIRoot.Get();
    RectTransform* rect = root ? root->gameObject()->GetComponent<RectTransform>() : nullptr;
    Vector2 local;
    if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, uiCamera, local))
        return {};
    return {local.x, local.y, 0};
}

std::vector<FlyCoinUI::IconTransform> FlyCoinUI::GetFlyGoldList(int count, Transform* itemParent) {
    if (!_iconPool) {
        if (GameObject* tmpl = Gobj_CoinItem.Get())
            _iconPool = Extend::Pool::GameObjPool::CreateFromTemplete(tmpl, 0, true);
        else
            Log::Error("[UI] FlyCoinUI: no \"Content/CoinItem\" icon template");
    }
    std::vector<IconTransform> list;
    list.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        IconTransform item;
        // Keeps taking entries until one still has a live transform; icons destroyed while queued
        // are dropped on the way.
        while (!CacheFlyGolds.empty() && !item.transform) {
            item = CacheFlyGolds.front();
            CacheFlyGolds.pop_front();
        }
        if (!item.transform) {
            GameObject* go = _iconPool ? _iconPool->Spawn(true) : nullptr;
            if (!go) break;
            go->transform()->SetParent(itemParent, false);
            go->transform()->SetLocalPosition(Vector3());
            // Stays hidden until FlySingleTrans has placed it at the start point.
            go->SetActive(false);
            item.transform = go->transform();
            item.image = go->GetComponentInChildren<Image>(true);
        }
        list.push_back(item);
    }
    return list;
}

// Chains a burst, a pause, the flight and a shrink. If the icon is already gone, neither callback
// runs.
void FlyCoinUI::FlySingleTrans(const IconTransform& item, Vector3 oripos, Vector3 toPos,
                               std::function<void()> callback, std::function<void()> recycle) {
    Transform* t = item.transform.Get();
    if (!t) return;
    t->SetAsFirstSibling(); // under the other icons
    t->SetLocalPosition(oripos);
    // A reused icon was shrunk to 0 at the end of its last flight, so the scale has to be
    // restored.
    t->SetLocalScale(Vector3(1, 1, 1));
    t->gameObject()->SetActive(true);
    const ResFlyAtt& att = _FlyAtt;
    const float dx = Random::Range(att.minX, att.maxX);
    // With minY -35 and maxY 0 the burst goes sideways and downward, not up.
    const float dy = Random::Range(att.minY, att.maxY);
    Tweens::LocalMove(t, oripos + Vector3(dx, dy, 0), att.scaleTimer);
    Tweens::LocalMove(t, toPos, att.flyTimer)
        .SetDelay(att.scaleTimer + att.delayTimer)
        .SetEase(att.easeType)
        .OnComplete([t, cb = std::move(callback), rc = std::move(recycle)] {
            // Bound to the icon: runs only while it exists.
            Tweens::ScaleUniform(t, 0, _FlyAtt.scaleCloseTimer).SetEase(Ease::InBack).OnComplete(rc);
            if (cb) cb();
        });
}

void FlyCoinUI::RecycleGold(const IconTransform& t) {
    // The icon joins the back of the queue while GetFlyGoldList takes from the front, so the
    // longest idle one is reused first.
    if (Transform* tr = t.transform.Get()) tr->gameObject()->SetActive(false);
    CacheFlyGolds.push_back(t);
}
