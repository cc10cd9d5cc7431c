// Effect templates of the game scene, loaded when the scene names them.
#include "Squad/GameData.h"

#include "Platform/Resources/Resources.h"

#include <utility>

namespace {
const Template* LoadOrNull(const std::string& path) {
    return path.empty() ? nullptr : Resources::LoadTemplate(path); // a missing one is logged there
}
} // namespace

void GameData::SetMergeEffectPath(std::string path) {
    _mergeEffectPath = std::move(path);
    MergeEffect = LoadOrNull(_mergeEffectPath);
}

void GameData::SetCubeEffectPath(std::string path) {
    _cubeEffectPath = std::move(path);
    CubeEffect = LoadOrNull(_cubeEffectPath);
}

void GameData::SetRoleTargetEffectPath(std::string path) {
    _roleTargetEffectPath = std::move(path);
    RoleTargetEffect = LoadOrNull(_roleTargetEffectPath);
}
