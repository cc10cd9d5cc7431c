/*
 * Gathers the registration of the daily screens in two steps: component types through their own
 * functions, and panel classes in the registry under their NAME.
 */
#include "UI/DailyTypes.h"

#include "UI/BoxUI.h"
#include "UI/GiftOpenUI.h"
#include "UI/RouletteUI.h"
#include "UI/SignInUI.h"
#include "UI/UIManager_GetUIClass.h"

void RegisterDailyTypes() {
    RegisterSignInTypes();
    RegisterBoxTypes();
    RegisterRouletteUiTypes();
}

void RegisterDailyUIClasses(UIManager_GetUIClass& registry) {
    registry.Register<SignInUI>(SignInUI::NAME);
    registry.Register<BoxUI>(BoxUI::NAME);
    registry.Register<GiftOpenUI>(GiftOpenUI::NAME);
    registry.Register<RouletteUI>(RouletteUI::NAME);
}
