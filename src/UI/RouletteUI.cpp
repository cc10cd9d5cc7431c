/*
 * Runs the prize wheel, from its stored prize list to the payout. RouletteContent loads or builds
 * the list, lays one FanShapedItem per entry around the circle and turns the wheel to the chosen
 * slice; RouletteUI decides between a free spin and an advert, pays the prize and refreshes the
 * wheel. The two meet in OnSpinComplete, which is called when the rotation ends. An entry's
 * position in the list is also its slice index, so the list and the slices must be brought back in
 * step after each change, which Show does.
 */
#include "UI/RouletteUI.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Random.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Serialization/JsonValue.h"
#include "Platform/Tween/Tweens.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/LivePanel.h"
#include "UI/RewardUI.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kAwardListKey = "Roulette_awardList";
// A multiple of 360, so the full turns do not affect the angle at which the wheel stops.
constexpr float kTurnsDegrees = 7200; // twenty turns before the wheel settles
} // namespace

// ---- FanShapedItem ---------------------------------------------------------------------

void FanShapedItem::Init(const RouletteItemInfo& info, const ::Color& color, int index, int count,
                         bool needAnim) {
    Info = info;
    _index = index;
    if (Image* c = Img_Circle.Get()) c->color = color;
    // The meaning of Num depends on the type: a shop id for a skin, an amount for coins. A skin
    // therefore blanks the number text, which may still hold the amount of an earlier coin prize
    // on this reused slice.
    if (info.Type == EAwardType::Skin) {
        if (!Txt_Nums.empty())
            if (UIText* t = Txt_Nums[0].Get()) t->SetText("");
        const Config::ShopData* item =
            ConfigManger::Instance().GetData<Config::ShopData>(static_cast<uint32_t>(info.Num));
        if (!item) Log::Errorf("[UI] roulette prize names shop item %d, which does not exist", info.Num);
        SetIcon(item ? "Image/" + item->Icon : std::string());
    } else {
        SetIcon(info.Num > ChangeCoinIcon ? _coinSpt_big : _coinSpt_small);
        if (!Txt_Nums.empty())
            if (UIText* t = Txt_Nums[0].Get()) t->SetText(std::to_string(info.Num));
    }

    // Each slice takes an equal share of the circle whatever its weight. With 8 entries a slice
    // spans 45 degrees, so index 2 runs from 90 to 135.
    const float share = count > 0 ? 1.0f / static_cast<float>(count) : 1.0f;
    const float a = 360 * share;
    StartAngle = a * static_cast<float>(index);
    EndAngle = a * static_cast<float>(index + 1);
    // The cut runs counter-clockwise from the top, so the prize sits half a slice that way.
    const float half = a / 2 * Mathf::Deg2Rad;
    const Vector2 prize(-std::sin(half) * IconDistance, std::cos(half) * IconDistance);
    Image* circle = Img_Circle.Get();
    RectTransform* reward = RTrans_Reward.Get();
    Transform* self = transform();
    // The animated branch ends in the same state as the other one: fill, prize position, prize
    // tilt and slice rotation. A change to the layout has to be made in both. The tweens start
    // from the current values, so a reused slice widens from its old share to the new one.
    if (needAnim) {
        if (circle)
            Tweens::To<float>(
                circle, [circle] { return circle->fillAmount(); },
                [circle](float v) { circle->SetFillAmount(v); }, share, FadeTime);
        if (reward) {
            Tweens::To<Vector2>(
                reward, [reward] { return reward->anchoredPosition(); },
                [reward](Vector2 v) { reward->SetAnchoredPosition(v); }, prize, FadeTime);
            Tweens::LocalRotate(reward->transform(), Vector3(0, 0, a / 2), FadeTime);
        }
        Tweens::LocalRotate(self, Vector3(0, 0, StartAngle), FadeTime);
    } else {
        if (circle) circle->SetFillAmount(share);
        if (reward) {
            reward->SetAnchoredPosition(prize);
            // Tilts the prize by half a slice, so that it points outward along the middle of its
            // own slice.
            reward->transform()->SetLocalEulerAngles(Vector3(0, 0, a / 2));
        }
        self->SetLocalEulerAngles(Vector3(0, 0, StartAngle));
    }
}

// The sprite must take its native size before the width is measured. Only the width is limited and
// small icons are not enlarged: with a limit of 100, an icon 200 wide is scaled to 0.5 and one 80
// wide stays at 1.
void FanShapedItem::SetIcon(const std::string& sprite) {
    Image* icon = Img_Icon.Get();
    if (!icon) return;
    icon->SetSprite(sprite);
    icon->SetNativeSize();
    float scale = 1;
    if (auto* rt = icon->GetComponent<RectTransform>(); rt && rt->sizeDelta().x > MaxIconWidth)
        scale = MaxIconWidth / rt->sizeDelta().x;
    icon->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

void FanShapedItem::FadeIn(bool immediately) {
    FadeTo(1, immediately, 0);
}

void FanShapedItem::FadeOut(bool immediately) {
    // The delay lets the remaining slices spread over the gap, which takes FadeTime, before this
    // one starts to vanish.
    FadeTo(0, immediately, FadeTime);
}

void FanShapedItem::FadeTo(float alpha, bool immediately, float delay) {
    CanvasGroup* g = CvsG_Item.Get();
    if (!g) return;
    // A fade still running would go on writing alpha against the new one, so it is ended even when
    // the value is set at once.
    Tweens::Kill(g);
    if (immediately) {
        g->alpha = alpha;
        return;
    }
    Tweens::To<float>(
        g, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, FadeTime)
        .SetDelay(delay);
}

// The strings are the names under which the fields are registered, separate from the C++ members,
// so renaming a member does not require changing its string.
void FanShapedItem::Reflect(TypeBuilder<FanShapedItem>& t) {
    t.Field("CvsG_Item", &FanShapedItem::CvsG_Item)
        .Field("Img_Circle", &FanShapedItem::Img_Circle)
        .Field("Img_Icon", &FanShapedItem::Img_Icon)
        .Field("RTrans_Reward", &FanShapedItem::RTrans_Reward)
        .Field("Txt_Nums", &FanShapedItem::Txt_Nums)
        .Field("IconDistance", &FanShapedItem::IconDistance)
        .Field("TxtPos1", &FanShapedItem::TxtPos1)
        .Field("TxtPos2", &FanShapedItem::TxtPos2)
        .Field("TxtPos3", &FanShapedItem::TxtPos3)
        .Field("_coinSpt_small", &FanShapedItem::_coinSpt_small)
        .Field("_coinSpt_big", &FanShapedItem::_coinSpt_big)
        .Field("ChangeCoinIcon", &FanShapedItem::ChangeCoinIcon);
}

// ---- RouletteContent: the prize list ---------------------------------------------------

int RouletteContent::ChoosePrize(const std::vector<RouletteItemInfo>& list) {
    int best = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (best < 0 || list[i].Weight > list[static_cast<size_t>(best)].Weight) best = static_cast<int>(i);
    return best;
}

// Removing the drawn id from the caller's pool keeps one skin from being handed out twice.
std::optional<int> RouletteContent::DrawId(std::vector<int>& awardSkins) {
    if (awardSkins.empty()) return std::nullopt;
    const size_t at = static_cast<size_t>(Random::Range(0, static_cast<int>(awardSkins.size())));
    const int id = awardSkins[at];
    awardSkins.erase(awardSkins.begin() + static_cast<std::ptrdiff_t>(at));
    return id;
}

// Turns the lightest entries into skins and then shuffles the order around the wheel. Weights 30,
// 10, 20 with one skin sort to 10, 20, 30, and the entry of weight 10 becomes the skin while
// keeping its weight. As ChoosePrize takes the heaviest entry, skins come up late when won entries
// are deleted.
std::vector<RouletteItemInfo> RouletteContent::BuildAwardList(const std::vector<RouletteItemInfo>& items,
                                                              int awardSkinCount,
                                                              std::vector<int>& awardSkins) {
    std::vector<RouletteItemInfo> list = items;
    std::stable_sort(list.begin(), list.end(), [](const RouletteItemInfo& a, const RouletteItemInfo& b) {
        return a.Weight < b.Weight;
    });
    for (int i = 0; i < awardSkinCount && i < static_cast<int>(list.size()); ++i)
        if (auto id = DrawId(awardSkins)) {
            list[static_cast<size_t>(i)].Type = EAwardType::Skin;
            list[static_cast<size_t>(i)].Num = *id;
        }
    // Swaps each position with a random one from itself to the end. The upper bound of Range is
    // exclusive, so j stays between i and the last index.
    for (size_t i = 0; i < list.size(); ++i) {
        const size_t j =
            i + static_cast<size_t>(CommonFunction::Random().Range(0, static_cast<int>(list.size() - i)));
        std::swap(list[i], list[j]);
    }
    return list;
}

// Repairs a kept list without changing its length or weights. The first pass must finish before
// anything is drawn, or a replacement could repeat a skin further along the list. With skins 101
// (now owned) and 102 on the wheel and 102 and 103 in the pool, 102 is struck out and 101 becomes
// 103.
void RouletteContent::CheckAwardList(std::vector<RouletteItemInfo>& list, std::vector<int>& awardSkins,
                                     int fallbackCoins) {
    // Items still on the wheel keep their place: they are not offered a second time.
    for (const RouletteItemInfo& e : list)
        if (e.Type == EAwardType::Skin) std::erase(awardSkins, e.Num);
    for (RouletteItemInfo& e : list) {
        if (e.Type != EAwardType::Skin) continue;
        // Still offered unless owned meanwhile (bought in the shop, won in a box).
        if (!SkinManager::Instance().IsUnlock(static_cast<uint32_t>(e.Num))) continue;
        if (auto id = DrawId(awardSkins)) {
            e.Num = *id;
        } else {
            // No skin is left to offer, so the slice stays on the wheel as a coin prize.
            e.Type = EAwardType::Coin;
            e.Num = fallbackCoins;
        }
    }
}

// Writes the format FromJson reads; the member names and the numeric values of Type are part of
// the stored data and have to match there.
std::string RouletteContent::ToJson(const std::vector<RouletteItemInfo>& list) {
    JsonValue entries = JsonValue::MakeArray();
    for (const RouletteItemInfo& e : list) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("Weight", e.Weight);
        o.Set("Type", static_cast<int>(e.Type));
        o.Set("Num", e.Num);
        entries.Append(std::move(o));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("list", std::move(entries));
    return root.Dump();
}

// Accepts the whole list or nothing: one bad entry rejects the text, and `error`, if given,
// receives the reason with the entry's index. An empty array is valid and gives an empty list.
std::optional<std::vector<RouletteItemInfo>> RouletteContent::FromJson(std::string_view text,
                                                                       std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<RouletteItemInfo>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    auto root = JsonValue::Parse(text, &parseError);
    if (!root) return fail(parseError);
    const JsonValue* list = root->IsObject() ? root->Find("list") : nullptr;
    if (!list || !list->IsArray()) return fail("no \"list\" array");
    std::vector<RouletteItemInfo> out;
    for (size_t i = 0; i < list->elements().size(); ++i) {
        const JsonValue& e = list->elements()[i];
        auto member = [&e](const char* name) -> std::optional<int64_t> {
            const JsonValue* v = e.IsObject() ? e.Find(name) : nullptr;
            auto n = v ? v->AsInt64() : std::nullopt;
            // Checked here because the values are narrowed to int below, where a larger number
            // would silently change.
            if (n && (*n < INT32_MIN || *n > INT32_MAX)) return std::nullopt;
            return n;
        };
        const auto weight = member("Weight"), type = member("Type"), num = member("Num");
        if (!weight || !type || !num || (*type != 0 && *type != 1))
            return fail("entry " + std::to_string(i) + " is not {Weight, Type 0|1, Num}");
        out.push_back({static_cast<int>(*weight), static_cast<EAwardType>(*type), static_cast<int>(*num)});
    }
    return out;
}

// Uses the last item in configuration order, not the sorted or shuffled one, and 0 when there is
// no configuration or it has no items.
int RouletteContent::ConfiguredFallbackCoins() const {
    const RouletteConfig* c = _config.Get();
    return c && !c->RouletteItems.empty() ? c->RouletteItems.back().Num : 0;
}

// Prepares the list once, before the first Show. The template goes in as the first slice, so it is
// displayed itself and not merely copied. Missing or damaged stored text leaves the list empty,
// which makes InitAwardList build a new one.
void RouletteContent::Init() {
    _fanItemList.clear();
    if (_fanItem) _fanItemList.push_back(_fanItem);
    _awardListStr = std::make_unique<PrefsString>(kAwardListKey, "");
    _awardList.clear();
    const std::string text = _awardListStr->GetValue();
    if (!text.empty()) {
        std::string error;
        if (auto list = FromJson(text, &error))
            _awardList = std::move(*list);
        else
            Log::Errorf("[UI] \"%s\" holds a damaged prize list (%s); building a fresh one. Stored text: %s",
                        kAwardListKey, error.c_str(), text.c_str());
    }
    InitAwardList();
}

// Brings the list up to date with the skins the player still lacks. It runs on each Show, so a
// list used up by deleted prizes is rebuilt here, and a remaining one is checked against skins
// unlocked in the meantime. The result is saved at once, so a restart finds the same wheel.
void RouletteContent::InitAwardList() {
    _awardSkins.clear();
    SkinManager::Instance().GetLockData(_awardSkins, Config::EShopType::Other, false);
    const RouletteConfig* c = _config.Get();
    if (!c) Log::Error("[UI] RouletteContent: no RouletteConfig");
    if (_awardList.empty())
        _awardList = c ? BuildAwardList(c->RouletteItems, c->AwardSkinCount, _awardSkins)
                       : std::vector<RouletteItemInfo>{};
    else
        CheckAwardList(_awardList, _awardSkins, ConfiguredFallbackCoins());
    Save();
}

void RouletteContent::Save() {
    if (_awardListStr) _awardListStr->SetValue(ToJson(_awardList));
}

::Color RouletteContent::GetColor(int index) const {
    const RouletteConfig* c = _config.Get();
    if (!c || c->Color.empty()) return ::Color::white();
    // The configuration must colour every slice; a short list repeats instead of failing.
    return c->Color[static_cast<size_t>(index) % c->Color.size()];
}

bool RouletteContent::CheckSkinDataCanUse(const RouletteItemInfo& entry) const {
    return entry.Type == EAwardType::Coin ||
           !SkinManager::Instance().IsUnlock(static_cast<uint32_t>(entry.Num));
}

// ---- RouletteContent: the wheel --------------------------------------------------------

void RouletteContent::Show() {
    InitAwardList();
    InitRoulette();
}

void RouletteContent::InitRoulette() {
    FanShapedItem* templ = _fanItem.Get();
    if (!templ) {
        Log::Error("[UI] RouletteContent: no slice template");
        return;
    }
    // On the first build the list holds just the template, and the slices are placed directly.
    // Later builds move the existing slices to their new places.
    const bool animate = _fanItemList.size() > 1;
    const int n = static_cast<int>(_awardList.size());
    // Slices in index order, so slice i shows entry i whatever order the last spin left.
    std::stable_sort(_fanItemList.begin(), _fanItemList.end(),
                     [](const Ref<FanShapedItem>& a, const Ref<FanShapedItem>& b) {
                         return a && b && a->index() < b->index();
                     });
    for (int i = 0; i < n; ++i) {
        if (static_cast<int>(_fanItemList.size()) <= i) {
            GameObject* copy = Resources::Instantiate(templ->gameObject(), templ->transform()->parent());
            auto* slice = copy ? copy->GetComponent<FanShapedItem>() : nullptr;
            if (!slice) break;
            copy->name = "Item" + std::to_string(i);
            _fanItemList.emplace_back(slice);
        }
        // A slice may have been faded out by an earlier, shorter list, so it is activated and
        // faded in again before it gets its entry.
        FanShapedItem* slice = _fanItemList[static_cast<size_t>(i)].Get();
        if (!slice) continue;
        slice->gameObject()->SetActive(true);
        slice->FadeIn(false);
        slice->Init(_awardList[static_cast<size_t>(i)], GetColor(i), i, n, animate);
    }
    // Surplus slices fade but stay in the collection for a longer list to use again. Going from 8
    // entries to 7 fades the slice at position 7.
    for (size_t i = static_cast<size_t>(std::max(n, 0)); i < _fanItemList.size(); ++i)
        if (FanShapedItem* slice = _fanItemList[i].Get()) slice->FadeOut(false);
}

// Picks the prize first and then turns the wheel to it, so the animation has no influence on the
// result. False means that nothing was started, either because the list is empty or because no
// slice shows the chosen entry.
bool RouletteContent::Play(bool /*isFree*/) {
    _awardIndex = ChoosePrize(_awardList);
    if (_awardIndex < 0) return false;
    const RouletteItemInfo& entry = _awardList[static_cast<size_t>(_awardIndex)];
    FanShapedItem* slice = nullptr;
    for (const auto& ref : _fanItemList)
        if (FanShapedItem* s = ref.Get(); s && s->index() == _awardIndex && s->Info == entry) slice = s;
    if (!slice) return false;
    // Stops at a random point inside the slice, at least one degree from its edges. Truncating
    // removes less than a degree, so the stop cannot slip over the starting edge. A slice from 90
    // to 135 with r = 100.6 gives a target of 7100, which is 260 within one turn: the wheel is
    // turned back by 100 degrees and that part of the slice is at the top.
    const float r = Random::Range(slice->StartAngle + 1, slice->EndAngle - 1);
    const float target = kTurnsDegrees - std::trunc(r);
    // Each spin starts from the wheel's resting angle within one turn, so it always turns twenty times.
    _angle = std::fmod(_angle, 360.0f);
    Transform* wheel = transform();
    wheel->SetLocalEulerAngles(Vector3(0, 0, _angle));
    // The completion gets its own copy of the index and does not depend on _awardIndex staying
    // unchanged until the wheel stops.
    const int index = _awardIndex;
    _spin = Tweens::To<float>(
                wheel, [this] { return _angle; },
                [this, wheel](float v) {
                    _angle = v;
                    wheel->SetLocalEulerAngles(Vector3(0, 0, v));
                },
                target, _rotateDuration)
                .SetEase(_rotateCurve)
                .OnComplete([this, index] { OnRotated(index); });
    return true;
}

// Finishes a spin in a fixed order: the won slice moves to the end, the entry is taken off the
// list and saved, and then the prize is reported. The listener refreshes the wheel, so it must
// find the shortened list.
void RouletteContent::OnRotated(int index) {
    if (index < 0 || index >= static_cast<int>(_awardList.size())) return;
    auto won = std::find_if(_fanItemList.begin(), _fanItemList.end(),
                            [index](const Ref<FanShapedItem>& s) { return s && s->index() == index; });
    if (won != _fanItemList.end()) {
        (*won)->transform()->SetAsLastSibling();
        std::rotate(won, won + 1, _fanItemList.end());
    }
    // This has to be a copy, since erasing below would leave a reference pointing at another entry
    // or past the end.
    const RouletteItemInfo entry = _awardList[static_cast<size_t>(index)];
    const RouletteConfig* c = _config.Get();
    if (c && c->DeleteAfterSpin) {
        _awardList.erase(_awardList.begin() + index);
        Save();
    }
    if (OnSpinComplete) OnSpinComplete(entry);
}

void RouletteContent::Reflect(TypeBuilder<RouletteContent>& t) {
    t.Field("_config", &RouletteContent::_config)
        .Field("_fanItem", &RouletteContent::_fanItem)
        .Field("_rotateCurve", &RouletteContent::_rotateCurve)
        .Field("_rotateDuration", &RouletteContent::_rotateDuration);
}

// ---- RouletteUI ------------------------------------------------------------------------

void RouletteUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Content = FindObject(uiRoot, "Panel/turnplate/Content");
    Btn_Spin = FindWidget<UIButton>(uiRoot, "Panel/Spin");
    Txt_Spin_Price = FindWidget<UIText>(uiRoot, "Panel/Spin/Price");
    Img_Spin_Ad = FindWidget<Image>(uiRoot, "Panel/Spin/Ad");
    Btn_Back = FindWidget<UIButton>(uiRoot, "Panel/Back");
    Txt_Back_Text = FindWidget<UIText>(uiRoot, "Panel/Back/Text");
    Btn_Close = FindWidget<UIButton>(uiRoot, "Panel/Close");
}

void RouletteUI::OnInitialize(Transform* uiRoot) {
    RouletteUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (GameObject* g = Gobj_Content.Get()) _rouletteContent = g->GetComponent<RouletteContent>();
    if (!_rouletteContent) Log::Error("[UI] RouletteUI: \"Panel/turnplate/Content\" has no RouletteContent");
    if (UIButton* b = Btn_Spin.Get()) b->onClick.AddListener([this] { OnSpin(); }, owner);
    for (UIButton* b : {Btn_Close.Get(), Btn_Back.Get()})
        if (b) b->onClick.AddListener([this] { OnCloseClick(); }, owner);
    if (RouletteContent* c = _rouletteContent.Get()) {
        c->Init();
        // The panel is looked up when the spin ends instead of being captured, so a panel that is
        // gone by then is not called.
        c->OnSpinComplete = [](const RouletteItemInfo& entry) {
            if (RouletteUI* panel = LivePanel<RouletteUI>()) panel->OnSpinDone(entry);
        };
    }
    _freeRouletteDay = std::make_unique<PrefsDateTime>("RouletteUIDate");
    // The free spin is a player's first one: it stays on offer, across restarts, until taken.
    _isFree = std::make_unique<PrefsBool>("isFirstSpin", true);
}

void RouletteUI::OnShow(const UIParams& /*paras*/) {
    GameADManager::Instance()->ShowInterstitialVideoAd("IV_OpenRoulette");
    UpdateRouletteShow();
    PlayerData::Instance().HasShowRoulette();
}

// Ends a spin as well as preparing the screen: it releases the lock, sets the button for a free or
// an advert spin and lays out the wheel. The text is centred when it stands alone and moves right
// when the advert icon is beside it.
void RouletteUI::UpdateRouletteShow() {
    locking = false;
    const bool free = isFree();
    if (Image* ad = Img_Spin_Ad.Get()) ad->gameObject()->SetActive(!free);
    if (UIText* t = Txt_Spin_Price.Get()) {
        t->SetText(free ? FreeText : AdText);
        t->alignment = free ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight;
    }
    if (RouletteContent* c = _rouletteContent.Get()) c->Show();
}

// Starts a free spin directly and any other one after an advert. The lock is set only when Play
// has really started, because it is released when the spin finishes; locking after a failed start
// would leave the buttons dead.
void RouletteUI::OnSpin() {
    if (locking) return;
    RouletteContent* c = _rouletteContent.Get();
    if (!c) return;
    if (isFree()) {
        _freeRouletteDay->SetValue(DateTime::Now());
        if (!c->Play(true)) return;
        // The free spin counts as taken once its prize is paid, so quitting mid-spin keeps it.
        _paysFreeSpin = true;
        locking = true;
        return;
    }
    // The advert may outlast the panel, so a handle is kept in place of a pointer. The lock is
    // tested again for the same reason: another spin may have begun since the button was pressed.
    GameADManager::Instance()->PlayAwardVideo(Const::AD_ROULETTE, [self = Handle(this)](const std::string&) {
        RouletteUI* panel = self.Get();
        RouletteContent* wheel = panel ? panel->_rouletteContent.Get() : nullptr;
        if (wheel && !panel->locking && wheel->Play(false)) panel->locking = true;
    });
}

// Closing is refused during a spin, so the prize is paid while the panel is still there.
void RouletteUI::OnCloseClick() {
    if (locking) return;
    UIManager::Instance().CloseGameUI(NAME);
    if (OnCloseEvnt) {
        // The callback is taken out before it runs, so it fires once and may itself set a new one
        // without having it erased.
        auto once = std::move(OnCloseEvnt);
        OnCloseEvnt = nullptr;
        once();
    }
}

// Pays the prize and makes the wheel ready again. The free spin is written off and the skin
// unlocked before the final refresh, which asks isFree() for the button and replaces owned skins
// on the wheel.
void RouletteUI::OnSpinDone(const RouletteItemInfo& entry) {
    if (_paysFreeSpin) _isFree->SetValue(false);
    _paysFreeSpin = false;
    if (entry.Type == EAwardType::Coin) {
        PlayerData::Instance().ChangeCoin(entry.Num, false);
        FlyCoinUI::ShowFlyOneCoin(Btn_Spin ? Btn_Spin->transform() : nullptr, GameBaseUI::CoinTarget(),
                                  FlyCoinUI::SprCoin(), 10, nullptr, nullptr);
    } else {
        // RewardUI expects a uint32_t in its arguments, so the converted id is passed and not the
        // int from the entry.
        const auto id = static_cast<uint32_t>(entry.Num);
        SkinManager::Instance().SetUnlock(id);
        UIManager::Instance().ShowGameUI(RewardUI::NAME, UIParams{id});
    }
    UpdateRouletteShow();
}

// The types behind RegisterRouletteTypes are registered first, then the two components with their
// field tables.
void RegisterRouletteUiTypes() {
    RegisterRouletteTypes();
    TypeRegistry::Component<FanShapedItem>("FanShapedItem", &FanShapedItem::Reflect);
    TypeRegistry::Component<RouletteContent>("RouletteContent", &RouletteContent::Reflect);
}
