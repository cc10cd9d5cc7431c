/*
 * Runs the life of hint lines, from text to fade-in, exit and reuse. ShowHint takes a finished
 * line from the queue or copies the template, and SetInfo fills it and starts the fade.
 * EndAnimation is started by Update when the time is up or by the next ShowHint, and its
 * completion returns the line through RecoverToPanel to RecoveryItem. `_hintItems` holds the
 * newest line first, and several steps depend on that order.
 */
#include "UI/HintUI.h"

#include "UI/LivePanel.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"

#include <algorithm>

namespace {
template <class G> void SetAlpha(G* g, float a) {
    if (g) g->color.a = a;
}
// Both lambdas keep the raw pointer, so `g` has to outlive the tween; it is also passed as the
// tween's target.
template <class G> void FadeTo(G* g, float to, float duration) {
    if (!g) return;
    Tweens::To<float>(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration)
        .SetUpdate(true);
}
float WidthOf(Component* c) {
    if (!c) return 0;
    auto* rt = c->gameObject()->GetComponent<RectTransform>();
    return rt ? rt->sizeDelta().x : 0;
}
template <class T> T* PartAt(Transform* root, const char* path) {
    Transform* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}
} // namespace

// Runs from SetInfo and again from Awake. A part that is not found leaves an empty reference,
// which the code using it checks for.
void HintItem::Bind() {
    Transform* t = transform();
    Img_BG = PartAt<Image>(t, "BG");
    Txt_info = PartAt<UIText>(t, "Info");
    Img_ItemIcon = PartAt<Image>(t, "Info/ItemIcon");
    Txt_info2 = PartAt<UIText>(t, "Info/Info2");
}

void HintItem::SetInfo(const std::string& info, const std::string& iconName, const std::string& info2,
                       std::function<void(HintItem*)> callback) {
    Bind(); // a fresh copy is set up before it first becomes active (and so before Awake)
    hideCallBack = std::move(callback);
    UIText* text = Txt_info.Get();
    if (text) {
        text->SetText(info);
        SetAlpha(text, 0);
    }
    // Extra width to the right of the main text. The icon and second text sit below "Info" and
    // move with it, so shifting it left by half the extra width keeps the row centred: a 40 wide
    // icon and a 100 wide second text give 140, and the text goes to x = -70.
    float offset = 0;
    Image* icon = Img_ItemIcon.Get();
    UIText* text2 = Txt_info2.Get();
    if (iconName.empty()) {
        if (icon) icon->gameObject()->SetActive(false);
    } else {
        // The name only decides whether the icon shows; the picture is the template's.
        if (icon) {
            icon->gameObject()->SetActive(true);
            SetAlpha(icon, 0);
            icon->SetNativeSize();
        }
        // Read after SetNativeSize, which may change the icon's width.
        offset = WidthOf(icon);
        if (!info2.empty()) {
            if (text2) {
                text2->gameObject()->SetActive(true);
                text2->SetText(info2);
                SetAlpha(text2, 0);
            }
            offset += WidthOf(text2);
        } else if (text2) {
            text2->SetText({});
        }
    }
    if (text) {
        Vector3 p = text->transform()->localPosition();
        text->transform()->SetLocalPosition(Vector3(-offset / 2, p.y, p.z));
    }
    if (Image* bg = Img_BG.Get()) bg->color = Color{1, 1, 1, 0};
    // The display time counts from here and so includes the fade-in. The flags are set again
    // because a reused line comes back with `isEnd` true and `isUsed` false.
    currentTime = Time::unscaledTime;
    isUsed = true;
    isEnd = false;
    StartAnimation();
}

void HintItem::StartAnimation() {
    FadeTo(Img_BG.Get(), 1, inAniTime);
    FadeTo(Txt_info.Get(), 1, inAniTime);
    if (UIText* t2 = Txt_info2.Get(); t2 && t2->gameObject()->activeSelf()) FadeTo(t2, 1, inAniTime);
    if (Image* icon = Img_ItemIcon.Get(); icon && icon->gameObject()->activeSelf())
        FadeTo(icon, 1, inAniTime);
}

void HintItem::EndAnimation(std::function<void(HintItem*)> callback) {
    // Clearing `isUsed` stops Update from starting the exit again on the next frame. `isEnd` stays
    // true until the next SetInfo, and SortPosition reads it.
    isEnd = true;
    isUsed = false;
    FadeTo(Img_BG.Get(), 0, outAniTime);
    FadeTo(Txt_info.Get(), 0, outAniTime);
    FadeTo(Txt_info2.Get(), 0, outAniTime);
    FadeTo(Img_ItemIcon.Get(), 0, outAniTime);
    Transform* t = transform();
    Tweens::LocalMoveY(t, t->localPosition().y + 200, outAniTime)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([this, cb = std::move(callback)] {
            // Bound to this line's transform: never runs once the line is gone.
            gameObject()->SetActive(false);
            // Called after the line is hidden, so it enters the reuse queue inactive.
            if (cb) cb(this);
        });
}

void HintItem::Update() {
    // A line filled at 5.0 s starts leaving at about 7.0 s and is hidden about 0.3 s later.
    if (isUsed && Time::unscaledTime - currentTime >= MAX_DISPLAY_TIME) EndAnimation(hideCallBack);
}

void HintUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Content = FindObject(uiRoot, "BG/Content");
    Gobj_HintItem = FindObject(uiRoot, "BG/Content/HintItem");
    Img_BG = FindWidget<Image>(uiRoot, "BG/Content/HintItem/BG");
    Img_ItemIcon = FindWidget<Image>(uiRoot, "BG/Content/HintItem/Info/ItemIcon");
}

// A line's animation ends frames later: it finds the panel then, and does nothing without one.
void HintUI::RecoverToPanel(HintItem* item) {
    if (HintUI* panel = LivePanel<HintUI>()) panel->RecoveryItem(item);
}

void HintUI::OnInitialize(Transform* uiRoot) {
    HintUIBase::OnInitialize(uiRoot);
    // The template line is only copied; it never shows itself.
    if (GameObject* tmpl = Gobj_HintItem.Get()) tmpl->SetActive(false);
}

void HintUI::OnDestory() {
    _hintItems.clear();
    _recoveryItems.clear();
}

void HintUI::ShowHint(const std::string& info) {
    const HintData data = HintData::Parse(info);
    // Drops references to lines that no longer exist; the code below uses the last entry without a
    // null check.
    std::erase_if(_hintItems, [](const Ref<HintItem>& r) { return !r; });
    if (!_hintItems.empty()) {
        HintItem* oldest = _hintItems.back().Get();
        _hintItems.pop_back();
        oldest->EndAnimation(RecoverToPanel);
    }
    HintItem* item = nullptr;
    // Queued lines may have been destroyed meanwhile, so empty references are thrown away until a
    // live line turns up or the queue runs out.
    while (!item && !_recoveryItems.empty()) {
        item = _recoveryItems.front().Get();
        _recoveryItems.pop_front();
    }
    if (item) {
        item->transform()->SetAsLastSibling();
    } else {
        GameObject* tmpl = Gobj_HintItem.Get();
        GameObject* content = Gobj_Content.Get();
        if (!tmpl || !content) {
            Log::Error("[UI] HintUI: no hint line template to show \"" + info + "\"");
            return;
        }
        GameObject* made = Resources::Instantiate(tmpl, content->transform());
        item = made ? made->GetComponent<HintItem>() : nullptr;
        if (!item) {
            Log::Error("[UI] HintUI: the hint line template has no HintItem");
            if (made) Object::Destroy(made);
            return;
        }
        made->transform()->SetLocalPosition(Vector3());
        made->transform()->SetLocalRotation(Quaternion());
    }
    item->transform()->SetLocalScale(Vector3(1, 1, 1));
    // Filled before it is activated, so a reused line does not come up with its old main text.
    item->SetInfo(data.info, data.iconName, data.info2, RecoverToPanel);
    item->gameObject()->SetActive(true);
    // Inserting at the front keeps the newest first, which is why the oldest is taken from the
    // back above.
    _hintItems.insert(_hintItems.begin(), Ref<HintItem>(item));
    SortPosition();
}

void HintUI::RecoveryItem(HintItem* item) {
    // Finds a line that left because its time was up. One pushed out by ShowHint was already
    // removed from the list there.
    std::erase_if(_hintItems, [item](const Ref<HintItem>& r) { return r == item; });
    _recoveryItems.push_back(item);
}

// Walks from the oldest line to the newest, stepping one slot down for each line that is not
// leaving; a leaving line takes no step. Two fresh lines start from a = 1 and get slots 0 and -1,
// that is y = 0 and y = -70. A single fresh line lands at -70.
void HintUI::SortPosition() {
    int a = static_cast<int>(_hintItems.size()) - 1;
    for (auto it = _hintItems.rbegin(); it != _hintItems.rend(); ++it) {
        HintItem* item = it->Get();
        if (!item) continue;
        a = a + (item->isEnd ? 1 : 0) - 1;
        item->transform()->SetLocalPosition(Vector3(0, 70.0f * static_cast<float>(a), 0));
    }
}

std::vector<HintItem*> HintUI::hintItems() const {
    std::vector<HintItem*> out;
    for (const auto& r : _hintItems)
        if (HintItem* h = r.Get()) out.push_back(h);
    return out;
}

void RegisterHintTypes() {
    TypeRegistry::Component<HintItem>("HintItem");
}
