// Road building: segment draws, the building routine, column health, and the horde.
#include "Level/LevelGenerator.h"

#include "Balance/CommonFunction.h"
#include "Balance/ScriptConfigManager.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/RoleTarget.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Resources/Resources.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

LevelGenerator::LevelGenerator() = default;
LevelGenerator::~LevelGenerator() = default;

LevelGenerator* LevelGenerator::Instance() {
    return s_instance.Get();
}

void LevelGenerator::Awake() {
    s_instance = this;
    // The stored number outlives this component, so a retry is recognised after the scene has been
    // loaded again. The default -1 matches no real level, so a first build takes its difficulty
    // from the config.
    currentID = PrefsInt("currentLevelID", -1);
}

void LevelGenerator::OnDestroy() {
    if (s_instance.Get() == this) s_instance.Reset();
}

// The names are parts of template paths, so changing one breaks loading. Normal and unknown values
// both give "Easy".
const char* LevelGenerator::DifficultyName(int difficulty) {
    switch (static_cast<LevelDifficulty>(difficulty)) {
    case LevelDifficulty::Medium:
        return "Medium";
    case LevelDifficulty::Higher:
        return "Hard";
    default:
        return "Easy";
    }
}

std::string LevelGenerator::SegmentPath(int index, int difficulty, int number) {
    // The start segment ignores difficulty and number. Further on, Medium with number 7 gives
    // "Prefabs/Level/Medium7".
    if (index == 0) return "Prefabs/Level/Empty";
    return std::string("Prefabs/Level/") + DifficultyName(difficulty) + std::to_string(number);
}

void LevelGenerator::ClearLevel() {
    for (const Ref<GameObject>& o : objs)
        if (GameObject* go = o.Get()) Object::Destroy(go);
    objs.clear();
}

void LevelGenerator::GeneratorScene(int id, std::function<void()> callback) {
    ClearLevel();
    // Stays false until Build has finished, which is after this method has returned.
    _built = false;
    const ScriptConfigManager& cfg = ScriptConfigManager::Instance();
    // Retrying the same level always gets the easy road.
    const LevelDifficulty diff =
        id == currentID.GetValue() ? LevelDifficulty::Normal : cfg.LevelConfig.GetDifficultType(id);
    // Must follow the comparison above; stored earlier, every level would look like a retry and
    // get Normal. With 4 stored, building 5 uses the config, and building 5 again gets Normal.
    currentID.SetValue(id);
    // At least 1, so the start segment is always requested.
    _count = std::max(1, cfg.LevelConfig.GetLevelLength(id));
    _ids = cfg.LevelDiffIDsConfig.GetDIffIDs(diff, _count);
    _difficulty = static_cast<int>(diff);
    StartRoutine(Build(id, std::move(callback)));
}

Routine LevelGenerator::Build(int id, std::function<void()> callback) {
    for (int i = 0; i < _count; ++i) {
        // A list shorter than the road gives number 0 for the rest. The entry at index 0 is drawn
        // but has no effect, since SegmentPath ignores it.
        const int number = i < static_cast<int>(_ids.size()) ? _ids[static_cast<size_t>(i)] : 0;
        const std::string path = SegmentPath(i, _difficulty, number);
        TemplateRequestPtr request = Resources::LoadTemplateAsync(path);
        co_await request;
        co_await WaitForSeconds(0.01f);
        // Fetched after the waits in each round, so no raw pointer is kept while the routine is
        // suspended and the scene may change.
        Transform* parent = mParentTran.Get();
        if (!request->asset) {
            Log::Errorf("[Level] segment \"%s\" could not be loaded; its stretch of road stays empty",
                        path.c_str());
            // Positions come from `i`, so a skipped segment leaves a gap and does not shift the
            // later ones.
            continue;
        }
        GameObject* segment = Resources::Instantiate(request->asset, parent);
        if (!segment) continue;
        // With a count of 4 the segments stand at z 0, 50, 100 and 150, and the finish below at
        // 200.
        segment->transform()->SetLocalPosition(Vector3(0, 0, SegmentPitch * static_cast<float>(i)));
        objs.emplace_back(segment);
    }
    if (Transform* finish = FinishTarget.Get())
        finish->SetLocalPosition(Vector3(0, 0, SegmentPitch * static_cast<float>(_count)));
    co_await WaitForSeconds(0.1f);
    SetColumnHp(id);
    // Raised before the callback, so isBuilt() is already true inside it. The callback is tested
    // because calling an empty std::function throws.
    _built = true;
    if (callback) callback();
}

void LevelGenerator::SetColumnHp(int id) {
    std::vector<RoleTarget*> targets;
    if (Transform* parent = mParentTran.Get()) parent->gameObject()->GetComponentsInChildren(targets, false);
    // Columns are numbered along the road, nearest first, because GetColumnHp takes the running
    // number `k`. The stable sort keeps columns at equal z in the order they were found.
    std::stable_sort(targets.begin(), targets.end(), [](RoleTarget* a, RoleTarget* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    const int multiplier = ScriptConfigManager::Instance().TargetHPPreConfig.GetDataByLevelID(id);
    int k = 1;
    for (RoleTarget* target : targets) {
        // In 64 bits and saturated: a large multiplier must not wrap a column's health negative.
        const int64_t product = int64_t{CommonFunction::GetColumnHp(id, k++)} * multiplier;
        // For example 3,000,000 × 1,000 is 3,000,000,000, above the int limit, so 2,147,483,647 is
        // used; a negative product becomes 0.
        const int hp = static_cast<int>(std::clamp<int64_t>(product, 0, std::numeric_limits<int>::max()));
        target->SetNumber(id, hp);
        mColumnNumber += target->RoleNumber;
    }
    // Integer division rounds down: a sum of 7 gives 3. GeneratorZombie hands this number to
    // CreateEnemy, so the horde has to be made after the road is built.
    mColumnNumber /= 2;
}

void LevelGenerator::GeneratorZombie(int id) {
    // A count above the number of spawn points is only logged; CreateEnemy still receives the full
    // count.
    const int count = ScriptConfigManager::Instance().BossGeneratorConfig.GetGeneratorInfo(id);
    if (count > static_cast<int>(ZombieSpawnPoints.size()))
        Log::Errorf("[Level] level %d wants %d zombies but the scene has %d spawn points", id, count,
                    static_cast<int>(ZombieSpawnPoints.size()));
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance())
        enemies->CreateEnemy(ZombieSpawnPoints, count, mColumnNumber, id);
}

Transform* LevelGenerator::GetOutPoints() const {
    // Tested before the draw, since indexing an empty vector is undefined behaviour.
    if (OutPoints.empty()) {
        Log::Error("[Level] the scene has no zombie exit points");
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: 3 points give index 0, 1 or 2. An unset entry
    // also yields nullptr, so callers test the result either way.
    return OutPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(OutPoints.size())))].Get();
}
