/*
 * Computes damage and hit points from level numbers and upgrade levels, formats short number texts
 * and wraps a few asset lookups. The upgrade levels come through the function pointers in s_levels
 * and are read anew on each call, so results follow the current upgrades. Integer formulas run in
 * 64 bits and pass through Saturate, while GetBossHp works in float and guards its own conversion.
 * The generator, s_levels and the grey material are process-wide state kept without locking.
 */
#include "Balance/CommonFunction.h"

#include "Balance/ScriptConfigManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Material.h"
#include "Platform/Resources/Resources.h"
#include "Platform/UI/SpriteInfo.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {
UpgradeLevels s_levels;

// Each pointer is tested by itself, so one level can be provided without the other.
int DamageLv() {
    return s_levels.DamageLv ? s_levels.DamageLv() : 1;
}
int FireRateLv() {
    return s_levels.FireRateLv ? s_levels.FireRateLv() : 1;
}

std::string Shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, static_cast<size_t>(r.ptr - buf));
}
} // namespace

void CommonFunction::SetUpgradeLevels(UpgradeLevels levels) {
    s_levels = levels;
}

// Returned by reference, so reseeding or drawing through it affects every later user.
RandomStream& CommonFunction::Random() {
    static RandomStream stream(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu));
    return stream;
}

namespace {
// A 64-bit result as an int, saturated: hit points and damage never wrap to negative.
int Saturate(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

// Level 1 adds 0 and level 6 adds 10.
int CommonFunction::GetDamage() {
    return Saturate(2 * int64_t{DamageLv()} - 2);
}

int CommonFunction::GetBossHp(int lv, int sumColumnNum, int BossNumber, bool loss) {
    // Drawn before the level is looked at, so levels 1 and 2 also vary and repeated calls can give
    // different hit points.
    float ratio = ScriptConfigManager::Instance().BossGeneratorRandomConfig.GetRatio(loss);
    float base;
    if (lv == 1) {
        base = 200;
    } else if (lv == 2) {
        base = 400;
    } else {
        if (BossNumber < 1) {
            Log::Errorf("[Balance] GetBossHp with a horde of %d", BossNumber);
            BossNumber = 1;
        }
        // In 64 bits: a big squad number at high upgrade levels passes the 32-bit range.
        const int64_t product = (int64_t{sumColumnNum} * 24 + 24) * DamageLv() * (int64_t{FireRateLv()} + 1);
        // With sumColumnNum 4, damage level 2, fire-rate level 3 and a horde of 10: 120 x 2 x 4 =
        // 960, x 0.8 = 768, / 10 = 76.8. At ratio 1 the final cast truncates this to 76.
        base = static_cast<float>(product) * 0.8f / static_cast<float>(BossNumber);
    }
    const float hp = ratio * base;
    // A float past the int range (or NaN from a damaged band) must not reach the conversion.
    if (!(hp > -2147483520.0f)) return hp != hp ? 0 : std::numeric_limits<int>::min();
    if (!(hp < 2147483520.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(hp);
}

int CommonFunction::GetColumnHp(int lv, int order) {
    const int64_t o = order;
    if (lv == 2) return Saturate(6 * o - 2);
    if (lv == 1) return Saturate(5 * o - 1);
    // Returns before the draw, so a first column takes nothing from the shared generator.
    if (lv >= 3 && order == 1) return Saturate(10 * int64_t{lv});
    // The leading :: is needed because inside this class Random names the member function.
    int r = ::Random::Range(0, 100);
    // 0 to 28 are 29 of the 100 possible values.
    if (r <= 28) return Saturate(10 * int64_t{lv});
    // Each line from level 3 to 6 starts at 10 x lv for order 1, then climbs: level 3 gives 30 at
    // order 1 and 87 at order 2. Levels above 6 share the default line, so their slope stops
    // growing.
    switch (lv) {
    case 3:
        return Saturate(57 * o - 27);
    case 4:
        return Saturate(92 * o - 52);
    case 5:
        return Saturate(135 * o - 85);
    default:
        return Saturate(366 * o - 306);
    }
}

float CommonFunction::NextFloat(RandomStream& random, float vMin, float vMax) {
    int lo = static_cast<int>(std::nearbyint(vMin * 100.0f)); // halves to even
    int hi = static_cast<int>(std::floor(vMax * 100.0f));
    // The upper end is left out: 1.0 to 2.0 draws 100..199 and gives 1.00 to 1.99. An empty range
    // returns the rounded vMin without a draw. Rounding can land just under vMin, as 0.125 becomes
    // 0.12.
    int n = hi > lo ? random.Range(lo, hi) : lo;
    return static_cast<float>(n) * 0.01f;
}

std::string CommonFunction::NumberCommonSolution(double temp) {
    double divisor = 0;
    const char* suffix = "";
    if (temp >= 1e4 && temp < 1e6) {
        divisor = 1e3;
        suffix = "K";
    } else if (temp >= 1e6 && temp < 1e9) {
        divisor = 1e6;
        suffix = "M";
    } else if (temp >= 1e9 && temp < 1e15) {
        divisor = 1e9;
        suffix = "B";
    }
    // Numbers below 10000, negative ones, those from 1e15 up and NaN match no unit and are written
    // in full.
    if (divisor == 0) return Shortest(temp);
    if (std::fmod(temp, divisor) == 0) return Shortest(temp / divisor) + suffix;
    char buf[64];
    // Rounding can reach the next unit without changing the suffix: 999999 gives "1000.00K".
    std::snprintf(buf, sizeof buf, "%.2f%s", temp / divisor, suffix);
    return buf;
}

GameObject* CommonFunction::CreateChildObject(GameObject* item, Transform* parent) {
    if (!item || !parent) return nullptr;
    GameObject* go = Resources::Instantiate(item, parent);
    if (!go) return nullptr;
    Transform* t = go->transform();
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalScale(Vector3::one());
    t->SetLocalRotation(Quaternion::identity());
    return go;
}

std::string CommonFunction::GetSprite(std::string_view icon) {
    if (icon.empty()) return {};
    std::string path = "Image/" + std::string(icon);
    // Size needs somewhere to write; the result is used just to learn whether the picture exists.
    Vector2 size;
    return SpriteInfo::Size(path, size) ? path : std::string();
}

const Material* CommonFunction::MAT_GRAY() {
    static const Material* gray = nullptr;
    // Re-read after the material cache was dropped (tests), as any holder of a material must.
    static uint32_t generation = 0;
    // The static pointer must not be used once the cache generation has moved on. A failed load
    // leaves it null, so the next call tries again.
    if (!gray || generation != Material::cacheGeneration()) {
        gray = Material::Load("Gray/MatGray");
        generation = Material::cacheGeneration();
    }
    return gray;
}

UiMaterial CommonFunction::UiMaterialOf(const Material* material) {
    // No material at all draws as Default.
    return material && material->grey ? UiMaterial::Grey : UiMaterial::Default;
}
