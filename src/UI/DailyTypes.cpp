#include "UI/DailyTypes.h"

#include "UI/SignInUI.h"
#include "UI/UIManager_GetUIClass.h"

void RegisterDailyTypes() {
    RegisterSignInTypes();
}

void RegisterDailyUIClasses(UIManager_GetUIClass& registry) {
    registry.Register<SignInUI>(SignInUI::NAME);
}
