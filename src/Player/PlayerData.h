// The player's persistent profile: coins, upgrade levels, the level reached, the daily
// sign-in record, box and gift counters and a few daily flags, each a stored-value wrapper.
// Changes that screens show are announced through the message center. Main thread only.
#pragma once

#include "Player/DateTime.h"
#include "Player/EUpgradeGroupType.h"
#include "Player/PrefsBool.h"
#include "Player/PrefsFloat.h"
#include "Player/PrefsInt.h"
#include "Player/PrefsString.h"
#include "Shell/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerData : public Singleton<PlayerData> {
public:
    // The daily sign-in record, kept as compact JSON under "key_Signin".
    struct SignJD {
        std::vector<std::string> CurSignIn; // short date of each claimed day, oldest first
        std::string StartTime;              // short date of the day the record was made

        SignJD(); // no days claimed, started today
        [[nodiscard]] std::string ToJson() const;
        // Empty, with the reason in `error`, when the text is not such a record.
        [[nodiscard]] static std::optional<SignJD> FromJson(std::string_view text,
                                                            std::string* error = nullptr);
    };

    static constexpr std::string_view key_Signin = "key_Signin";
    // The designed ranges of the stored numbers the game's formulas read. A stored value
    // outside its range (a damaged or edited save) is logged and brought into it at load,
    // so no formula ever sees it. Levels stop far below where any product could overflow.
    static constexpr int kMaxLevel = 100000;
    static constexpr int kMaxCount = 1000000; // boxes opened, losses in a row and the like
    // `value` within [lo, hi]; outside, logs the stored key, the value and the range.
    static int ClampStored(PrefsInt& value, int lo, int hi);

    PrefsInt SceneLevel;
    PrefsInt HighScore;
    PrefsInt PeopleLv;
    PrefsInt IncomeLv;
    PrefsInt BigSoldierLv;
    PrefsInt FireRateLv;
    PrefsInt DamageLv;
    PrefsInt UpgradeLvADPeople;
    PrefsInt UpgradeLvADIncome;
    PrefsInt UpgradeLvADBigSoldier;
    PrefsInt UpgradeLvADFireRate;
    PrefsInt UpgradeLvADDamage;
    PrefsInt WeaponID;
    PrefsFloat ShootSpeed;
    PrefsInt NewUnLockWeapon;
    PrefsInt Gold;
    PrefsString SignIn;
    PrefsInt LastGiftOpen;
    PrefsBool Pellu;
    PrefsInt OpenBoxCount;
    PrefsInt BoxBestCount;
    PrefsInt ShowRouletteDate;
    PrefsInt PermanentBonus;
    PrefsString OnhookIncome;
    PrefsInt PlayerRank;
    PrefsInt PlayerLossCount;
    PrefsBool PrivacyState;

    std::string key_share_data = "key_share_data_{0}";

    // Reads every profile entry from the store (writing the derived first-run values).
    void Initialize() override;

    // Adds num (may be negative) to Gold, kept within 0..Const::MAXINT; unless needdelay,
    // sends "UPDATE_COIN" with the new total.
    void ChangeCoin(int num, bool needdelay);
    // Stores `lv` as LastGiftOpen; nothing is announced.
    void ChangeGiftProgress(int lv);
    // Each adds `lv` to its level (wrapping like 32-bit hardware) and sends its UPDATE_..._LV
    // message with the new level (the big soldier's with level + 1); the fire rate also
    // stores ShootSpeed.
    void UpgradeFireRateLv(int lv);
    void UpgradeDamageLv(int lv);
    void UpgradePeopleLv(int lv);
    void UpgradeIncomeLv(int lv);
    void UpgradeBigSoldierLv(int lv);
    // ShootSpeed = 1 / (FireRateLv + 1), within 0..1.
    void SaveShootSpeed();

    // The fire-rate video upgrade is offered once per level (the current level, "LevelID1",
    // past the level it was last used on); the damage one always.
    [[nodiscard]] bool CanAdUpgrade(EUpgradeGroupType type) const;
    // Marks the group's video upgrade used on the current level.
    void UseAdUpgrade(EUpgradeGroupType type);

    // The roulette is offered once per day of the month.
    [[nodiscard]] bool CanShowRoulette() const;
    // Marks the roulette offered today.
    void HasShowRoulette();

    // True while today's share marker is not stored.
    [[nodiscard]] bool GetShareState() const;
    // Stores today's share marker.
    void SetShareState();

    // The cached sign-in record, read from SignIn on first use; a damaged one is logged and
    // replaced in the store by a fresh record at once.
    [[nodiscard]] SignJD& SigninData();
    // A new record read from SignIn's text; damaged text gives a fresh record and an error line.
    [[nodiscard]] SignJD GetSkinPackJD() const;
    // The number of days claimed: the index of the next prize in Const::SignInCoin.
    [[nodiscard]] int GetSignDayIdx();
    // Fewer days claimed than there are sign-in prizes.
    [[nodiscard]] bool CanGetSign();
    // Whether the sign-in screen should offer a claim at `datetime`: always with no day claimed;
    // never once every prize is claimed or `datetime`'s day is; else when the last claimed day
    // is before it (a last day that is not a date is logged and offers the claim).
    [[nodiscard]] bool CanGetSign(DateTime datetime);
    // Claims today's prize times `multip`; shows "已领取" when there is nothing to claim. On the
    // last day the sign-in skin, when not yet owned, takes the place of one multiple's coins and
    // shows on "RewardUI". Stores the record.
    void GetSignAward(int multip);
    // Writes the cached sign-in record to the store.
    void SaveSignJD();

    // Stores the follow marker and sends "UI_FollowPellu".
    void SetFollowPellu();

private:
    friend class Singleton<PlayerData>;
    PlayerData();

    [[nodiscard]] std::string ShareKey() const;

    std::optional<SignJD> _SigninData;
};
