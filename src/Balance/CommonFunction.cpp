#include "Balance/CommonFunction.h"

#include "Balance/ScriptConfigManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Material.h"
#include "Platform/Resources/Resources.h"
#include "Platform/UI/SpriteInfo.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {
UpgradeLevels s_levels;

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

RandomStream& CommonFunction::Random() {
    static RandomStream stream(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu));
    return stream;
}

int CommonFunction::GetDamage() {
    return 2 * DamageLv() - 2;
}

int CommonFunction::GetBossHp(int lv, int sumColumnNum, int BossNumber, bool loss) {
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
        // 32-bit arithmetic as designed; wrap-around is defined through unsigned.
        uint32_t product = static_cast<uint32_t>(sumColumnNum * 24 + 24) * static_cast<uint32_t>(DamageLv()) *
                           static_cast<uint32_t>(FireRateLv() + 1);
        base = static_cast<float>(static_cast<int32_t>(product)) * 0.8f / static_cast<float>(BossNumber);
    }
    return static_cast<int>(ratio * base);
}

int CommonFunction::GetColumnHp(int lv, int order) {
    if (lv == 2) return 6 * order - 2;
    if (lv == 1) return 5 * order - 1;
    if (lv >= 3 && order == 1) return 10 * lv;
    int r = ::Random::Range(0, 100);
    if (r <= 28) return 10 * lv;
    switch (lv) {
    case 3:
        return 57 * order - 27;
    case 4:
        return 92 * order - 52;
    case 5:
        return 135 * order - 85;
    default:
        return 366 * order - 306;
    }
}

float CommonFunction::NextFloat(RandomStream& random, float vMin, float vMax) {
    int lo = static_cast<int>(std::nearbyint(vMin * 100.0f)); // halves to even
    int hi = static_cast<int>(std::floor(vMax * 100.0f));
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
    if (divisor == 0) return Shortest(temp);
    if (std::fmod(temp, divisor) == 0) return Shortest(temp / divisor) + suffix;
    char buf[64];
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
    Vector2 size;
    return SpriteInfo::Size(path, size) ? path : std::string();
}

const Material* CommonFunction::MAT_GRAY() {
    static const Material* gray = nullptr;
    // Re-read after the material cache was dropped (tests), as any holder of a material must.
    static uint32_t generation = 0;
    if (!gray || generation != Material::cacheGeneration()) {
        gray = Material::Load("Gray/MatGray");
        generation = Material::cacheGeneration();
    }
    return gray;
}

UiMaterial CommonFunction::UiMaterialOf(const Material* material) {
    return material && material->grey ? UiMaterial::Grey : UiMaterial::Default;
}
