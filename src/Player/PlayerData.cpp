// The profile: start-up order of the stored entries, the coin bounds, upgrades, the daily
// flags and the sign-in rules.
#include "Player/PlayerData.h"
#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/RecordJson.h"
#include "Player/SkinManager.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Shell/Screens.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Links to the managers the sign-in prize and the ad offers reach: the hint line, the skin
// manager, the shop table, the reward screen and the level manager. Each is one call so it can
// be pointed at its manager in one place once that manager exists.
void ShowHint(std::string_view text);
bool IsSkinOwned(uint32_t id);
bool HasShopRecord(uint32_t id);
void UnlockSkin(uint32_t id);
void ShowRewardSkin(uint32_t id);
int CurrentLevelId(const PlayerData& data);

bool Contains(const std::vector<std::string>& days, const std::string& day) {
    return std::find(days.begin(), days.end(), day) != days.end();
}

} // namespace

PlayerData::SignJD::SignJD() : StartTime(DateTime::Today().ToShortDateString()) {}

std::string PlayerData::SignJD::ToJson() const {
    JsonValue root = JsonValue::MakeObject();
    JsonValue days = JsonValue::MakeArray();
    for (const auto& day : CurSignIn)
        days.Append(day);
    root.Set("CurSignIn", std::move(days));
    root.Set("StartTime", StartTime);
    return root.Dump();
}

std::optional<PlayerData::SignJD> PlayerData::SignJD::FromJson(std::string_view text, std::string* error) {
    JsonValue root;
    std::string why;
    SignJD record;
    const bool ok = RecordJson::ParseObject(text, root, why) &&
                    RecordJson::ReadTexts(root, "CurSignIn", record.CurSignIn, why) &&
                    RecordJson::ReadText(root, "StartTime", record.StartTime, why);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return record;
}

PlayerData::PlayerData() {
    // The formulas read the upgrade levels from the profile as soon as it exists.
    CommonFunction::SetUpgradeLevels({[] { return PlayerData::Instance().DamageLv.GetValue(); },
                                      [] { return PlayerData::Instance().FireRateLv.GetValue(); }});
}

void PlayerData::Initialize() {
    Singleton<PlayerData>::Initialize();
    // The order is the one the store has always been read in; only the two first-run writes
    // (ShootSpeed, OnhookIncome) depend on it.
    PrivacyState = PrefsBool("PrivacyState", false);
    PeopleLv = PrefsInt("PeopleLv", 1);
    IncomeLv = PrefsInt("IncomeLv", 1);
    BigSoldierLv = PrefsInt("BigSoldierLv", 0);
    FireRateLv = PrefsInt("FireRateLv", 1);
    DamageLv = PrefsInt("DamageLv", 1);
    PlayerLossCount = PrefsInt("PlayerLossCount", 0);
    UpgradeLvADPeople = PrefsInt("UpgradeLvADPeople", 0);
    UpgradeLvADIncome = PrefsInt("UpgradeLvADIncome", 0);
    UpgradeLvADBigSoldier = PrefsInt("UpgradeLvADBigSoldier", 0);
    UpgradeLvADFireRate = PrefsInt("UpgradeLvADFireRate", 0);
    UpgradeLvADDamage = PrefsInt("UpgradeLvADFireDamage", 0);
    WeaponID = PrefsInt("WeaponID", 0);
    NewUnLockWeapon = PrefsInt("NewUnLockWeapon", -1);
    Gold = PrefsInt("Gold", 0);
    LastGiftOpen = PrefsInt("key_LastGiftOpen", 0);
    Pellu = PrefsBool("key_followPellu", false);
    SceneLevel = PrefsInt("key_SceneLevel", 1);
    HighScore = PrefsInt("HighScore", 0);
    ShootSpeed = PrefsFloat("ShootSpeed", -1.0f);
    if (ShootSpeed.GetValue() < 0) SaveShootSpeed(); // first run: derive it from the fire-rate level
    Pellu = PrefsBool("key_followPellu", false);
    OpenBoxCount = PrefsInt("key_OpenBoxCount", 0);
    BoxBestCount = PrefsInt("key_BoxBestCount", 0);
    ShowRouletteDate = PrefsInt("ShowRouletteDate", 0);
    PermanentBonus = PrefsInt("PermanentBonus", 0);
    const std::string now = DateTime::Now().ToString();
    OnhookIncome = PrefsString("OnhookIncome", now);
    if (OnhookIncome.GetValue() == now) OnhookIncome.SetValue(now); // first start: keep its time
    PlayerRank = PrefsInt("PlayerRank", 16000);
    SignIn = PrefsString(key_Signin, SignJD().ToJson());
    _SigninData.reset();

    // Everything a formula reads, brought into its range once, here.
    ClampStored(SceneLevel, 1, kMaxLevel);
    ClampStored(PeopleLv, 1, kMaxLevel);
    ClampStored(IncomeLv, 1, kMaxLevel);
    ClampStored(BigSoldierLv, 0, kMaxLevel);
    ClampStored(FireRateLv, 1, Const::MAXLEVEL_FIRERATE);
    ClampStored(DamageLv, 1, Const::MAXLEVEL_DAMAGE);
    ClampStored(UpgradeLvADFireRate, 0, kMaxLevel);
    ClampStored(UpgradeLvADDamage, 0, kMaxLevel);
    ClampStored(Gold, 0, Const::MAXINT);
    ClampStored(LastGiftOpen, 0, kMaxLevel);
    ClampStored(OpenBoxCount, 0, kMaxCount);
    ClampStored(BoxBestCount, 0, kMaxCount);
    ClampStored(ShowRouletteDate, 0, 31);
    ClampStored(PlayerLossCount, 0, kMaxCount);
    // The weapons' interval: a damaged float (NaN, out of 0..1) is derived again.
    if (!(ShootSpeed.GetValue() >= 0.0f && ShootSpeed.GetValue() <= 1.0f)) {
        Log::Errorf(
            "[Player] stored \"ShootSpeed\" = %g is outside 0..1; derived again from the fire-rate level",
            static_cast<double>(ShootSpeed.GetValue()));
        SaveShootSpeed();
    }
}

int PlayerData::ClampStored(PrefsInt& value, int lo, int hi) {
    const int v = value.GetValue();
    if (v >= lo && v <= hi) return v;
    const int clamped = std::clamp(v, lo, hi);
    Log::Errorf("[Player] stored \"%s\" = %d is outside %d..%d; %d is used", value.prefsKey().c_str(), v, lo,
                hi, clamped);
    value.SetValue(clamped);
    return clamped;
}

namespace {
// `current` + `delta` in 64 bits, kept within [lo, hi].
int AddWithin(int current, int delta, int lo, int hi) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{current} + delta, lo, hi));
}
} // namespace

void PlayerData::ChangeCoin(int num, bool needdelay) {
    // In 64 bits: MAXINT - num must not wrap for a large negative num.
    const int64_t cap = Const::MAXINT;
    const int64_t gold = Gold.GetValue();
    if (cap - num < gold)
        Gold.SetValue(Const::MAXINT);
    else
        Gold.SetValue(static_cast<int>(std::max<int64_t>(0, gold + num)));
    if (!needdelay) MessageCenter::SendMessage(MessageID::UPDATE_COIN, Gold.GetValue());
}

void PlayerData::ChangeGiftProgress(int lv) {
    LastGiftOpen.SetValue(std::clamp(lv, 0, kMaxLevel));
}

// Upgrades stay within the ranges the formulas are built for, whatever is added.
void PlayerData::UpgradeFireRateLv(int lv) {
    FireRateLv.SetValue(AddWithin(FireRateLv, lv, 1, Const::MAXLEVEL_FIRERATE));
    SaveShootSpeed();
    MessageCenter::SendMessage(MessageID::UPDATE_FIRERATE_LV, FireRateLv.GetValue());
}

void PlayerData::UpgradeDamageLv(int lv) {
    DamageLv.SetValue(AddWithin(DamageLv, lv, 1, Const::MAXLEVEL_DAMAGE));
    MessageCenter::SendMessage(MessageID::UPDATE_DAMAGE_LV, DamageLv.GetValue());
}

void PlayerData::UpgradePeopleLv(int lv) {
    PeopleLv.SetValue(AddWithin(PeopleLv, lv, 1, kMaxLevel));
    MessageCenter::SendMessage(MessageID::UPDATE_People_LV, PeopleLv.GetValue());
}

void PlayerData::UpgradeIncomeLv(int lv) {
    IncomeLv.SetValue(AddWithin(IncomeLv, lv, 1, kMaxLevel));
    MessageCenter::SendMessage(MessageID::UPDATE_INCOME_LV, IncomeLv.GetValue());
}

void PlayerData::UpgradeBigSoldierLv(int lv) {
    BigSoldierLv.SetValue(AddWithin(BigSoldierLv, lv, 0, kMaxLevel));
    MessageCenter::SendMessage(MessageID::UPDATE_BIGSOLDIER_LV, BigSoldierLv + 1);
}

void PlayerData::SaveShootSpeed() {
    const float divisor = static_cast<float>(FireRateLv.GetValue()) + 1.0f;
    // A level of -1 would divide by zero; the interval is then as long as it gets.
    const float speed = divisor == 0.0f ? 1.0f : std::clamp(1.0f / divisor, 0.0f, 1.0f);
    ShootSpeed.SetValue(speed);
}

bool PlayerData::CanAdUpgrade(EUpgradeGroupType type) const {
    switch (type) {
    case EUpgradeGroupType::FireRate:
        return CurrentLevelId(*this) > UpgradeLvADFireRate.GetValue();
    case EUpgradeGroupType::Damage:
        return true; // offered on every level; the record is kept but not consulted
    }
    return false;
}

void PlayerData::UseAdUpgrade(EUpgradeGroupType type) {
    switch (type) {
    case EUpgradeGroupType::FireRate:
        UpgradeLvADFireRate.SetValue(CurrentLevelId(*this));
        break;
    case EUpgradeGroupType::Damage:
        UpgradeLvADDamage.SetValue(CurrentLevelId(*this));
        break;
    }
}

bool PlayerData::CanShowRoulette() const {
    return ShowRouletteDate.GetValue() != DateTime::Today().Day();
}

void PlayerData::HasShowRoulette() {
    ShowRouletteDate.SetValue(DateTime::Today().Day());
}

std::string PlayerData::ShareKey() const {
    std::string key = key_share_data;
    const size_t at = key.find("{0}");
    if (at != std::string::npos) key.replace(at, 3, DateTime::Today().ToShortDateString());
    return key;
}

bool PlayerData::GetShareState() const {
    return !PlayerPrefs::HasKey(ShareKey());
}

void PlayerData::SetShareState() {
    PlayerPrefs::SetInt(ShareKey(), 1);
}

PlayerData::SignJD& PlayerData::SigninData() {
    if (!_SigninData) {
        const bool readable = SignJD::FromJson(SignIn.GetValue()).has_value();
        _SigninData = GetSkinPackJD();
        // A damaged record is replaced in the store at once (its text is in the log), so it is
        // reported once and not on every launch; nothing else in the store is touched.
        if (!readable) SaveSignJD();
    }
    return *_SigninData;
}

PlayerData::SignJD PlayerData::GetSkinPackJD() const {
    const std::string text = SignIn.GetValue();
    std::string error;
    if (auto record = SignJD::FromJson(text, &error)) return std::move(*record);
    Log::Errorf(
        "[Player] \"%.*s\" holds a damaged sign-in record (%s); starting from a fresh one. Stored text: %s",
        static_cast<int>(key_Signin.size()), key_Signin.data(), error.c_str(), text.c_str());
    return SignJD();
}

int PlayerData::GetSignDayIdx() {
    return static_cast<int>(SigninData().CurSignIn.size());
}

bool PlayerData::CanGetSign() {
    return GetSignDayIdx() < static_cast<int>(Const::SignInCoin.size());
}

bool PlayerData::CanGetSign(DateTime datetime) {
    const auto& days = SigninData().CurSignIn;
    if (days.empty()) return true;
    if (!CanGetSign()) return false;
    if (Contains(days, datetime.ToShortDateString())) return false;
    const auto last = DateTime::Parse(days.back());
    if (!last) {
        // Without a readable last day, a later day cannot be told; offering the claim keeps the
        // player from being locked out, and the same-day check above still holds.
        Log::Errorf("[Player] sign-in day \"%s\" in \"%.*s\" is not a date; offering today's claim",
                    days.back().c_str(), static_cast<int>(key_Signin.size()), key_Signin.data());
        return true;
    }
    return last->Date() < datetime;
}

void PlayerData::GetSignAward(int multip) {
    const DateTime now = DateTime::Now();
    const std::string today = now.Date().ToShortDateString();
    // A clock set back before the last claimed day pays nothing until that day has passed
    // again, so changing the phone's date cannot claim a day twice.
    if (!CanGetSign() || Contains(SigninData().CurSignIn, today) || !CanGetSign(now)) {
        ShowHint("已领取");
        return;
    }
    const size_t d = SigninData().CurSignIn.size();
    uint32_t skinId = 0;
    int64_t coins;
    if (d == Const::SignInCoin.size() - 1) {
        skinId = IsSkinOwned(Const::SKINID_SIGN) ? 0 : Const::SKINID_SIGN;
        if (skinId != 0 && HasShopRecord(skinId)) {
            UnlockSkin(skinId);
            --multip;
        } else {
            skinId = 0;
        }
        coins = multip < 1 ? 0 : int64_t{multip} * Const::SignInCoin[d];
    } else {
        coins = int64_t{multip} * Const::SignInCoin[d];
    }
    SigninData().CurSignIn.push_back(today);
    // The coin total is capped far below this; clamping only keeps the int conversion sound.
    if (coins >= 1)
        ChangeCoin(static_cast<int>(std::min<int64_t>(coins, std::numeric_limits<int>::max())), false);
    if (skinId != 0) ShowRewardSkin(skinId);
    SaveSignJD();
}

void PlayerData::SaveSignJD() {
    SignIn.SetValue(SigninData().ToJson());
}

void PlayerData::SetFollowPellu() {
    Pellu.SetValue(true);
    MessageCenter::SendMessage(MessageID::UI_FollowPellu);
}

namespace {

void ShowHint(std::string_view text) {
    Screens::Instance().ShowHint(std::string(text));
}

bool IsSkinOwned(uint32_t id) {
    return SkinManager::Instance().IsUnlock(id);
}

bool HasShopRecord(uint32_t id) {
    return ConfigManger::Instance().GetData<Config::ShopData>(id) != nullptr;
}

void UnlockSkin(uint32_t id) {
    SkinManager::Instance().SetUnlock(id);
}

void ShowRewardSkin(uint32_t id) {
    // The skin prize screen takes the skin as its show argument.
    Screens::Instance().ShowGameUI("RewardUI", UIParams{id});
}

int CurrentLevelId(const PlayerData& data) {
    // The level manager keeps the level id under "LevelID1", written through on every change.
    return PlayerPrefs::GetInt("LevelID1", data.SceneLevel.GetValue());
}

} // namespace
