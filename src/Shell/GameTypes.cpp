/*
 * Fills the type registry with the game's components: five are registered directly, and the rest
 * come from one registration function per area, so a new type in such an area belongs in that
 * function.
 */
#include "Shell/GameTypes.h"

#include "Balance/ScriptConfigManager.h"
#include "Enemy/EnemyTypes.h"
#include "Level/LevelTypes.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Services/ServicesRegistration.h"
#include "Shell/DontDestroy.h"
#include "Shell/FixedSceneIndex.h"
#include "Shell/Main.h"
#include "Squad/AutoDespawn.h"
#include "Squad/GamePools.h"
#include "Squad/SquadTypes.h"
#include "UI/HintUI.h"
#include "UI/ScreenTypes.h"
#include "UI/UiRegistration.h"

void RegisterGameTypes() {
    TypeRegistry::Component<Main>("Main");
    TypeRegistry::Component<DontDestroy>("DontDestroy");
    // The strings are the names the registry knows the fields by and are independent of the C++
    // members; renaming a member needs no change to them, while changing a string breaks data that
    // uses the old name.
    TypeRegistry::Component<FixedSceneIndex>("FixedSceneIndex", [](TypeBuilder<FixedSceneIndex>& t) {
        t.Field("IsFixed", &FixedSceneIndex::IsFixed).Field("SceneIndex", &FixedSceneIndex::SceneIndex);
    });
    TypeRegistry::Component<GamePools>("GamePools");
    TypeRegistry::Component<AutoDespawn>(
        "AutoDespawn", [](TypeBuilder<AutoDespawn>& t) { t.Field("delaytime", &AutoDespawn::delaytime); });
    ScriptConfigManager::RegisterTypes();
    RegisterServicesTypes();
    RegisterUiPanelTypes();
    RegisterHintTypes();
    RegisterLevelTypes();
    RegisterSquadTypes();
    RegisterEnemyTypes();
    RegisterScreenTypes();
}
