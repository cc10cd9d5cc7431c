/*
 * Ties text names to C++ members, so that data can be matched to fields by name. One function
 * makes all the registrations: an enum's value names first, then a plain record, then the
 * components. Each builder lambda works on member pointers alone, so no object has to exist when
 * it runs. A member left out of its list has no name here, which keeps runtime state apart from
 * authored data.
 */
#include "Level/LevelTypes.h"

#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LoadNavMeshData.h"
#include "Level/RandomFogColor.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Squad/CameraFollow.h"
#include "Squad/CameraQuaternionTrigger.h"
#include "Squad/FinishPoint.h"
#include "Squad/ForwardMovement.h"
#include "Squad/GameData.h"
#include "Squad/Gate.h"
#include "Squad/GateGroup.h"
#include "Squad/GateRole.h"
#include "Squad/MoveControl.h"
#include "Squad/MoveInput.h"
#include "Squad/RoleBornManager.h"

void RegisterLevelTypes() {
    // Each name is paired with its enumerator explicitly, so reordering the enum does not shift
    // the names.
    EnumNames<ECalculateType>::Set({{"Addition", ECalculateType::Addition},
                                    {"Subtraction", ECalculateType::Subtraction},
                                    {"Multiplication", ECalculateType::Multiplication},
                                    {"Division", ECalculateType::Division},
                                    {"Sum", ECalculateType::Sum}});
    TypeRegistry::Record<GateInfo>("GateInfo", [](TypeBuilder<GateInfo>& t) {
        t.Field("CalculateType", &GateInfo::CalculateType).Field("Number", &GateInfo::Number);
    });
    // The three effects go through a getter and setter pair, so assigning one runs the setter's
    // code; the parents are bound directly as members.
    TypeRegistry::Component<GameData>("GameData", [](TypeBuilder<GameData>& t) {
        t.Property("MergeEffect", &GameData::MergeEffectPath, &GameData::SetMergeEffectPath)
            .Property("CubeEffect", &GameData::CubeEffectPath, &GameData::SetCubeEffectPath)
            .Property("RoleTargetEffect", &GameData::RoleTargetEffectPath, &GameData::SetRoleTargetEffectPath)
            .Field("EffectParent", &GameData::EffectParent)
            .Field("BulletParent", &GameData::BulletParent)
            .Field("EnemyRoleParent", &GameData::EnemyRoleParent);
    });
    // The seeker bot reaches the move control, input and forward movement through these references
    // and does not steer while one of them is null. It also takes mRightBoundary as the road edge.
    TypeRegistry::Component<LevelController>("LevelController", [](TypeBuilder<LevelController>& t) {
        t.Field("mGameData", &LevelController::mGameData)
            .Field("mCameraFollow", &LevelController::mCameraFollow)
            .Field("mMoveInput", &LevelController::mMoveInput)
            .Field("mMoveControl", &LevelController::mMoveControl)
            .Field("mForwardMovement", &LevelController::mForwardMovement)
            .Field("mRoleBornManager", &LevelController::mRoleBornManager)
            .Field("mLeftBoundary", &LevelController::mLeftBoundary)
            .Field("mRightBoundary", &LevelController::mRightBoundary);
    });
    // The seeker bot searches the tree under mParentTran for columns and obstacles; with no parent
    // set it starts with empty lists.
    TypeRegistry::Component<LevelGenerator>("LevelGenerator", [](TypeBuilder<LevelGenerator>& t) {
        t.Field("mParentTran", &LevelGenerator::mParentTran)
            .Field("FinishTarget", &LevelGenerator::FinishTarget)
            .Field("ZombieSpawnPoints", &LevelGenerator::ZombieSpawnPoints)
            .Field("OutPoints", &LevelGenerator::OutPoints)
            .Field("IdleLookTarget", &LevelGenerator::IdleLookTarget)
            .Field("PlayerPoint", &LevelGenerator::PlayerPoint)
            .Field("mColumnNumber", &LevelGenerator::mColumnNumber);
    });
    // An empty FogColors leaves fog and background as they were, and a null mCamera still lets the
    // fog change.
    TypeRegistry::Component<RandomFogColor>("RandomFogColor", [](TypeBuilder<RandomFogColor>& t) {
        t.Field("FogColors", &RandomFogColor::FogColors).Field("mCamera", &RandomFogColor::mCamera);
    });
    // Only the asset name is bound. The handle m_NavMeshInstance must start at 0, since OnEnable
    // returns early on any other value and would not count the registration.
    TypeRegistry::Component<LoadNavMeshData>("LoadNavMeshData", [](TypeBuilder<LoadNavMeshData>& t) {
        t.Field("m_NavMeshData", &LoadNavMeshData::m_NavMeshData);
    });
    TypeRegistry::Component<ForwardMovement>("ForwardMovement", [](TypeBuilder<ForwardMovement>& t) {
        t.Field("MoveSpeed", &ForwardMovement::MoveSpeed);
    });
    TypeRegistry::Component<MoveControl>("MoveControl", [](TypeBuilder<MoveControl>& t) {
        t.Field("RoadWidth", &MoveControl::RoadWidth)
            .Field("mTargetTransform", &MoveControl::mTargetTransform);
    });
    TypeRegistry::Component<MoveInput>(
        "MoveInput", [](TypeBuilder<MoveInput>& t) { t.Field("InputRatio", &MoveInput::InputRatio); });
    TypeRegistry::Component<CameraFollow>("CameraFollow", [](TypeBuilder<CameraFollow>& t) {
        t.Field("target", &CameraFollow::target).Field("mSpeed", &CameraFollow::mSpeed);
    });
    TypeRegistry::Component<CameraQuaternionTrigger>(
        "CameraQuaternionTrigger", [](TypeBuilder<CameraQuaternionTrigger>& t) {
            t.Field("mTarget", &CameraQuaternionTrigger::mTarget);
        });
    // No builder is passed, here or for GateRole: the type is known by its name and lists no
    // fields.
    TypeRegistry::Component<FinishPoint>("FinishPoint");
    TypeRegistry::Component<Gate>("Gate", [](TypeBuilder<Gate>& t) {
        t.Field("GateInfo", &Gate::GateInfo)
            .Field("mTextMesh", &Gate::mTextMesh)
            .Field("EnterSound", &Gate::EnterSound);
    });
    TypeRegistry::Component<GateGroup>(
        "GateGroup", [](TypeBuilder<GateGroup>& t) { t.Field("Gates", &GateGroup::Gates); });
    TypeRegistry::Component<GateRole>("GateRole");
}
