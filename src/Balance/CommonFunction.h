// The game's shared numeric rules (damage, zombie and column HP, 0.01-step floats, short
// number texts), the process-wide game generator, and small asset shortcuts.
#pragma once

#include "Platform/Core/Random.h"
#include "Platform/UI/UiDrawList.h"

#include <string>
#include <string_view>

// The stored upgrade levels the formulas read. The profile provides them at start-up; until then
// both levels read 1.
struct UpgradeLevels {
    int (*DamageLv)() = nullptr;
    int (*FireRateLv)() = nullptr;
};

class GameObject;
class Material;
class Transform;

class CommonFunction {
public:
    // Where GetDamage and GetBossHp read the upgrade levels from (the profile registers itself).
    static void SetUpgradeLevels(UpgradeLevels levels);

    static constexpr std::string_view ConfigNullStr = "0";

    // The game's own generator for zombie colours, box and roulette choices, button positions.
    // Seeded from the clock on first use; headless runs reseed it for reproducibility.
    [[nodiscard]] static RandomStream& Random();

    // Extra bullet damage from the damage upgrade: 2 x DamageLv - 2.
    [[nodiscard]] static int GetDamage();
    // HP of one zombie of the finish horde: 200 on level 1, 400 on level 2, later
    // 0.8 x 24 (sumColumnNum + 1) x damage level x (fire-rate level + 1) / BossNumber (a horde
    // below 1 is logged and read as 1); times a ratio from BossGeneratorRandomConfig::GetRatio(loss).
    [[nodiscard]] static int GetBossHp(int lv, int sumColumnNum, int BossNumber, bool loss);
    // Base health of the order-th column (from 1) of level lv: a line in `order` on levels 1
    // and 2; from level 3 the first column and, by a draw of the shared generator, 29 % of the
    // others get 10 x lv, the rest a steeper line of their level.
    [[nodiscard]] static int GetColumnHp(int lv, int order);
    // A float on a 0.01 grid in [vMin, vMax); vMin is rounded half to even, vMax down.
    [[nodiscard]] static float NextFloat(RandomStream& random, float vMin, float vMax);
    // Short text of a number: 15500 -> "15.50K", 2000000 -> "2M", 9999 -> "9999".
    [[nodiscard]] static std::string NumberCommonSolution(double temp);

    // A copy of `item` under `parent` at local position 0, scale 1, no rotation; nullptr (and
    // nothing made) when either is missing.
    static GameObject* CreateChildObject(GameObject* item, Transform* parent);
    // The picture "Image/<icon>" as a sprite path for an Image; empty when there is no such
    // picture (callers then show nothing).
    [[nodiscard]] static std::string GetSprite(std::string_view icon);
    // The grey-out material, loaded from "Gray/MatGray" the first time it is read and kept.
    [[nodiscard]] static const Material* MAT_GRAY();
    // How a UI graphic draws with `material`: grey when the material greys out.
    [[nodiscard]] static UiMaterial UiMaterialOf(const Material* material);
};
