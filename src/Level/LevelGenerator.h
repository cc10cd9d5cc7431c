// Lays a level's road in the freshly loaded game scene: the start segment and drawn segments
// 50 units apart, the finish behind them, column health and captives, then the zombie horde.
// Holds the scene's finish reference points (stand points, look target, exit points).
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Player/PrefsInt.h"

#include <functional>
#include <memory>
#include <vector>

class LevelGenerator : public Component {
public:
    LevelGenerator();
    ~LevelGenerator() override;

    static constexpr float SegmentPitch = 50.0f;

    Ref<Transform> mParentTran;
    Ref<Transform> FinishTarget;
    std::vector<Ref<Transform>> ZombieSpawnPoints;
    std::vector<Ref<Transform>> OutPoints;
    Ref<Transform> IdleLookTarget;
    std::vector<Ref<Transform>> PlayerPoint;
    int mColumnNumber = 0;
    // Number of the last generated level, stored under "currentLevelID" (default -1).
    PrefsInt currentID;
    std::vector<Ref<GameObject>> objs;

    // The generator of the current scene; nullptr when none.
    [[nodiscard]] static LevelGenerator* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Clears the last build, draws difficulty, length and segments and starts building;
    // `callback` runs when the road and the column health are done. A retry of the level last
    // built gets the Normal difficulty; a segment that cannot load is logged and left empty.
    void GeneratorScene(int id, std::function<void()> callback);
    // Spawns the level's horde on the spawn points; a horde larger than the spawn points is
    // logged.
    void GeneratorZombie(int id);
    // An exit point drawn uniformly; nullptr when there is none.
    [[nodiscard]] Transform* GetOutPoints() const;
    // Destroys what the last build made (objs).
    void ClearLevel();

    // Segment template path: "Prefabs/Level/Empty" for index 0, else difficulty name + number.
    [[nodiscard]] static std::string SegmentPath(int index, int difficulty, int number);
    // "Easy", "Medium", "Hard" for the three difficulties.
    [[nodiscard]] static const char* DifficultyName(int difficulty);

    // Segment numbers and difficulty of the last GeneratorScene (for tests and the sim).
    [[nodiscard]] const std::vector<int>& segmentIds() const { return _ids; }
    [[nodiscard]] int difficulty() const { return _difficulty; }
    [[nodiscard]] bool isBuilt() const { return _built; }

private:
    Routine Build(int id, std::function<void()> callback);
    void SetColumnHp(int id);

    std::vector<int> _ids;
    int _count = 0;
    int _difficulty = 0;
    bool _built = false;
    static inline Ref<LevelGenerator> s_instance;
};
