/*
 * Holds two separate registrations: component types with their fields, which templates can carry,
 * and factories for the panel logic classes. Each hands part of its list to per-area functions and
 * adds the rest itself.
 */
#include "UI/UiRegistration.h"

#include "Platform/Resources/TypeRegistry.h"
#include "UI/AgeTipUI.h"
#include "UI/DailyTypes.h"
#include "UI/HintUI.h"
#include "UI/LoadingAdUI.h"
#include "UI/LoadingUI.h"
#include "UI/RandomLoadIcon.h"
#include "UI/ScreenTypes.h"
#include "UI/SettingUI.h"
#include "UI/ShopUI.h"
#include "UI/UIManager_GetUIClass.h"

void RegisterUiPanelTypes() {
    RegisterHintTypes();
    RegisterDailyTypes();
    RegisterShopTypes();
    TypeRegistry::Component<AgeTip>("AgeTip");
    TypeRegistry::Component<RandomLoadIcon>("RandomLoadIcon", [](TypeBuilder<RandomLoadIcon>& t) {
        t.Field("Img_Icon", &RandomLoadIcon::Img_Icon).Field("IconSprites", &RandomLoadIcon::IconSprites);
    });
}

// One line per panel class; the manager fills its registry from here on first use.
void RegisterUIClasses(UIManager_GetUIClass& registry) {
    // Register assigns by key, so of two classes sharing a NAME the later line silently replaces
    // the earlier one, including names added by the two grouped calls below.
    registry.Register<HintUI>(HintUI::NAME);
    registry.Register<LoadingUI>(LoadingUI::NAME);
    registry.Register<LoadingAdUI>(LoadingAdUI::NAME);
    RegisterScreenUIClasses(registry);
    RegisterDailyUIClasses(registry);
    registry.Register<ShopUI>(ShopUI::NAME);
    registry.Register<SettingUI>(SettingUI::NAME);
    registry.Register<AgeTipUI>(AgeTipUI::NAME);
}
