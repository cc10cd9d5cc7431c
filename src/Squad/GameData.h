// Shared effect templates and parents of the game scene, reached through the level controller.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"

#include <string>

class Template;

class GameData : public Component {
public:
    GameData() { SkipFrameCallbacks(); }

    const Template* MergeEffect = nullptr;      // soldiers merging
    const Template* CubeEffect = nullptr;       // a bullet hitting an obstacle
    const Template* RoleTargetEffect = nullptr; // a bullet hitting a column
    Ref<Transform> EffectParent;
    Ref<Transform> BulletParent;
    Ref<Transform> EnemyRoleParent;

    // Template paths as the scene names them; setting one loads the template (logged when missing).
    [[nodiscard]] std::string MergeEffectPath() const { return _mergeEffectPath; }
    void SetMergeEffectPath(std::string path);
    [[nodiscard]] std::string CubeEffectPath() const { return _cubeEffectPath; }
    void SetCubeEffectPath(std::string path);
    [[nodiscard]] std::string RoleTargetEffectPath() const { return _roleTargetEffectPath; }
    void SetRoleTargetEffectPath(std::string path);

private:
    std::string _mergeEffectPath, _cubeEffectPath, _roleTargetEffectPath;
};
