// The game's named constants: balance numbers, time spans, ad placements, resource path
// patterns, animation parameter names, texts and reward tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

class Const {
public:
    static constexpr float LeadDefaultSize = 2.0f;
    static constexpr float RolefollowSpeed = 4.0f;
    static constexpr float DefaultShootSpeed = 1.0f;
    static constexpr int DefaultMoney = 50;
    static constexpr int BasicScore = 50;
    static constexpr int MaxLevelCount = 50;
    static constexpr int ShareCoin = 200;
    static constexpr int ShareGem = 2000;
    static constexpr int MaxDamage = 10000;
    static constexpr float RoleOffsetY = 0.5f;
    static constexpr float RoleOffsetX = 0.8f;
    static constexpr int MAXLEVEL_FIRERATE = 150;
    static constexpr int MAXLEVEL_DAMAGE = 2000;
    static constexpr float GiftAddProgree = 0.25f;
    static constexpr float GiftAddTime = 1.0f;
    static constexpr int GameWinCoinNum = 10;
    static constexpr int GameFailCoinNum = 5;
    static constexpr uint32_t SKINID_DEFAULT = 201;
    static constexpr uint32_t WEAPON_DEFAULT = 101;
    static constexpr uint32_t SKINID_SIGN = 202;
    static constexpr int AdFreeCoin = 500;
    static constexpr int Onhook_Base = 50;
    static constexpr int Onhook_MaxTime = 120;
    static constexpr float Onhook_Rate = 0.1f;
    static constexpr int Onhook_MinTime = 60;
    static constexpr float SCORE_TO_SHOW = 100.0f;
    static constexpr int Rank_Default = 16000;
    static inline int MAXINT = 1999999999; // cap of the coin total and of upgrade prices

    // Ad placements: each value is its own name.
    static constexpr std::string_view AD_GAMEOVER = "AD_GAMEOVER";
    static constexpr std::string_view AD_GIFTOPEN = "AD_GIFTOPEN";
    static constexpr std::string_view AD_SHOPSKIN = "AD_SHOPSKIN";
    static constexpr std::string_view AD_COINFREE = "AD_COINFREE";
    static constexpr std::string_view AD_UPGRADEGROUP = "AD_UPGRADEGROUP";
    static constexpr std::string_view AD_ROULETTE = "AD_ROULETTE";
    static constexpr std::string_view AD_SIGNIN = "AD_SIGNIN";
    static constexpr std::string_view AD_STARTREWARD = "AD_STARTREWARD";
    static constexpr std::string_view AD_BOX_ONE = "AD_BOX_ONE";
    static constexpr std::string_view AD_BOX_THREE = "AD_BOX_THREE";
    static constexpr std::string_view AD_ALLSKILL = "AD_ALLSKILL";

    // Texts shown to the player; {0:f2} is the value with exactly two decimals.
    static constexpr std::string_view TipCoinNotEnough = "资金不足";
    static constexpr std::string_view Str_FullLevel = "已满级";
    // Shown once when the save was damaged and progress came back from the previous save.
    static constexpr std::string_view Str_StoreRestored = "进度已从备份恢复";
    // Shown when a level cannot be built and the game goes back to the menu.
    static constexpr std::string_view Str_LevelLoadFailed = "关卡加载失败";
    static constexpr std::string_view SYMBOL_SCORE_CUR = "<sprite name=\"y\">{0:f2}";
    static constexpr std::string_view SYMBOL_SCORE_Add = "+<sprite name=\"y_l\">{0:f2}";
    static constexpr std::string_view SYMBOL_SCORE_Sub = "-<sprite name=\"y_h\">{0:f2}";

    // Reward tables.
    static constexpr std::array<int, 7> SignInCoin = {588, 888, 1288, 1588, 2088, 2688, 8888};
    static constexpr std::array<int, 16> Box_Award_Nomal = {28, 28,  18,  18,  88,  88,  68,  68,
                                                            68, 128, 128, 168, 168, 128, 188, 288};
    static constexpr int Box_AwardBest = 1288;
    static constexpr std::array<int, 3> BoxBestAwardCount = {50, 150, 200};

    struct Tags {
        static constexpr std::string_view Player = "Player";
    };
    struct LayerName {
        static constexpr std::string_view Player = "Player";
    };
    struct Sound {
        static constexpr std::string_view BtnClick = "ButtonSound";
        static constexpr std::string_view CoinClaim = "CoinClaim";
        static constexpr std::string_view GameWin = "GameWin";
        static constexpr std::string_view Coin_Collect = "Shine Collect";
        static constexpr std::string_view Hit = "hit";
        static constexpr std::string_view GameFail = "GameFail";
        static constexpr std::string_view GateGood = "gate_good"; // a gate that adds or multiplies
        static constexpr std::string_view GateBad = "gate_bad";   // one that takes away or divides
    };
    struct TimeConfig {
        static constexpr float EndMoveTime = 1.7f;
        static constexpr float JumpTime = 0.6f;
        static constexpr float RoleDieRecycleTime = 3.0f;
        static constexpr float DelayStartIdleFireTime = 2.5f;  // road end to the squad opening fire
        static constexpr float DelayOpenGameOverUITime = 2.0f; // result to the results panel
        static constexpr float ZombieDieRecycleTime = 1.5f;    // zombie death to removal
        static constexpr float DoMergeAnimTime = 0.1f;
        static constexpr float DoRotateAnimTime = 0.1f;
    };
    struct Path {
        static constexpr std::string_view Image = "Image/{0}";
        static constexpr std::string_view SkinModelShow = "Prefabs/Role/{0}";
        static constexpr std::string_view WeaponModelShow = "Prefabs/Gun/{0}";
        static constexpr std::string_view ShopModel = "Prefabs/Shop/{0}";
        static constexpr std::string_view Effect = "Prefabs/Effect/{0}";
    };
    struct AnimtionParametersName {
        static constexpr std::string_view Idle = "Idle";
        static constexpr std::string_view IdleFire = "IdleFire";
        static constexpr std::string_view Win = "Win";
        static constexpr std::string_view ZombieWalk = "ZombieWalk";
        static constexpr std::string_view ZombieIdle = "ZombieIdle";
        static constexpr std::string_view ZombieDead = "ZombieDead";
        static constexpr std::string_view Dance = "Dance";
    };
};
