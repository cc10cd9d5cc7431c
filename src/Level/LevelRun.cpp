// Headless level driver: seeding, launch, the run loop and its counters.
#include "Level/LevelRun.h"
#include "Level/LoadLevelScene.h"

#include "Balance/CommonFunction.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/Zombie.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"

namespace {
RandomStream s_secure;
void SeededBytes(void* buffer, std::size_t size) {
    auto* out = static_cast<uint8_t*>(buffer);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(s_secure.NextUInt() >> 24);
}

bool LevelReady() {
    return LoadLevelScene::LevelReady();
}
// Ready, or given up by the loader: either way there is nothing more to wait for.
bool LevelSettled() {
    return LoadLevelScene::LevelReady() || LoadLevelScene::Instance().failed();
}
} // namespace

void LevelRun::Seed(uint32_t seed) {
    Random::InitState(seed);
    CommonFunction::Random().Seed(seed ^ 0x9e3779b9u);
    s_secure.Seed(seed * 2654435761u + 1);
    SecureRandom::SetSource(&SeededBytes);
}

uint32_t LevelRun::SeedOf(uint32_t seed, int level) {
    if (level <= 1) return seed;
    uint32_t h = seed ^ (static_cast<uint32_t>(level) * 0x9e3779b1u);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

void LevelRun::Unseed() {
    SecureRandom::SetSource(nullptr);
}

bool LevelRun::Launch(int level) {
    PlayerPrefs::SetInt("LevelID1", level);
    PlayerPrefs::SetInt("key_SceneLevel", level);
    return SceneManager::LoadScene("Main");
}

bool LevelRun::WaitReady(int maxFrames) {
    _result.frames += _app.RunUntil(LevelSettled, maxFrames);
    return LevelReady();
}

void LevelRun::Start() {
    // A horde's and a large squad's worth: watching them allocates nothing.
    _zombies.reserve(256);
    _soldiers.reserve(64);
    _numbers.reserve(64);
    _coinsBefore = PlayerData::Instance().Gold.GetValue();
    _resultFrame = -1;
    _finishSeen = false;
    LevelManager::Instance().StartLevel();
}

void LevelRun::Observe() {
    LevelController* lc = LevelController::Instance();
    if (!lc) return;
    // Until the finish the count follows the live squad, so a run cut short reports who is left.
    if (!_finishSeen) {
        _finishSeen = lc->IsRoadFinish();
        _result.soldiersAtFinish = lc->RoleNumber();
    }
    // The picked list only shrinks when a skill is used (it is emptied at the run start, before us).
    const size_t held = LevelManager::Instance().LevelSkill.size();
    if (held < _skillsHeld) _result.skillsUsed += static_cast<int>(_skillsHeld - held);
    _skillsHeld = held;
    // Only zombies still alive are tracked: a kill is counted once and its entry reused, so
    // the list stays as long as the live horde and frames do not allocate.
    for (size_t i = _zombies.size(); i-- > 0;) {
        Zombie* z = _zombies[i].Get();
        if (z && z->mState() != EnemyState::Die) continue;
        ++_result.zombiesKilled;
        _zombies[i] = _zombies.back();
        _zombies.pop_back();
    }
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) {
        for (const Ref<Zombie>& z : enemies->enemyZombie) {
            if (!z || z->mState() == EnemyState::Die) continue; // counted when it was last seen
            bool known = false;
            for (const Ref<Zombie>& k : _zombies)
                known = known || k == z;
            if (!known) _zombies.push_back(z);
        }
    }
    if (RoleBornManager* squad = lc->mRoleBornManager.Get()) {
        // A soldier that left (and may come back from the pool with a new number) is forgotten.
        for (size_t i = _soldiers.size(); i-- > 0;) {
            bool present = false;
            for (const Ref<RoleUnit>& ref : squad->soldiers())
                present = present || ref == _soldiers[i];
            if (!present) {
                _soldiers.erase(_soldiers.begin() + static_cast<std::ptrdiff_t>(i));
                _numbers.erase(_numbers.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        for (const Ref<RoleUnit>& ref : squad->soldiers()) {
            RoleUnit* role = ref.Get();
            if (!role) continue;
            size_t i = 0;
            while (i < _soldiers.size() && !(_soldiers[i] == ref))
                ++i;
            if (i == _soldiers.size()) {
                _soldiers.push_back(ref);
                _numbers.push_back(role->mNumber());
                continue;
            }
            for (int n = _numbers[i]; n > 0 && n < role->mNumber(); n *= 2)
                ++_result.merges;
            _numbers[i] = role->mNumber();
        }
    }
    _result.coins = PlayerData::Instance().Gold.GetValue() - _coinsBefore;
    _result.simSeconds = Time::time;
}

void LevelRun::Frame(RunBot& bot) {
    LevelController* lc = LevelController::Instance();
    if (lc && lc->GameStatus() == Status::None) bot.Steer(_app);
    _app.RunFrame();
    AfterFrame(&bot);
}

void LevelRun::Frame() {
    _app.RunFrame();
    AfterFrame(nullptr);
}

void LevelRun::AfterFrame(RunBot* bot) {
    ++_result.frames;
    Observe();
    LevelController* lc = LevelController::Instance();
    if (lc && lc->GameStatus() != Status::None && _resultFrame < 0) {
        _result.result = lc->GameStatus();
        _resultFrame = _result.frames;
        _result.resultFrame = _resultFrame;
        if (bot) bot->End(_app);
    }
}

LevelRunResult LevelRun::Play(RunBot& bot, int maxFrames) {
    Start();
    bot.Begin(_app);
    // The results panel opens 2 s after the result; a little margin lets it show.
    while (_result.frames < maxFrames && (_resultFrame < 0 || _result.frames - _resultFrame < 130))
        Frame(bot);
    return _result;
}
