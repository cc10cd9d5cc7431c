// Template fields of the core-loop screens' widgets and effects, and the panel classes of
// those screens for the panel manager's registry.
#include "UI/ScreenTypes.h"

#include "Platform/Resources/TypeRegistry.h"
#include "UI/CoinAnim.h"
#include "UI/ConfettiAnim.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/GameOverUI.h"
#include "UI/GameUI.h"
#include "UI/MenuUI.h"
#include "UI/MoneyEffect.h"
#include "UI/MoneyEffectItem.h"
#include "UI/PeopleNumUI.h"
#include "UI/RewardUI.h"
#include "UI/SettlementRotate.h"
#include "UI/SkillChooseUI.h"
#include "UI/StartGameAwardUI.h"
#include "UI/TweenNumber.h"
#include "UI/UIManager_GetUIClass.h"

// Each call ties a type name to a C++ component, and each Field ties a text name to a member
// pointer. The text is separate from the C++ identifier, so renaming a member leaves its field
// name as it was, and changing the text breaks the match with data that uses the old name.
void RegisterScreenTypes() {
    RegisterMenuTypes();
    RegisterGameOverTypes();
    // ScreenFlow::UseSkill searches the GameUI view for this component and taps the centre of the
    // first one found, aiming at the item's own rectangle and not at BtnChoose.
    TypeRegistry::Component<GameSkillItem>("GameSkillItem", [](TypeBuilder<GameSkillItem>& t) {
        t.Field("Icon", &GameSkillItem::Icon).Field("BtnChoose", &GameSkillItem::BtnChoose);
    });
    TypeRegistry::Component<SkillChooseItem>("SkillChooseItem", [](TypeBuilder<SkillChooseItem>& t) {
        t.Field("Tog", &SkillChooseItem::Tog)
            .Field("Icon", &SkillChooseItem::Icon)
            .Field("Des", &SkillChooseItem::Des);
    });
    TypeRegistry::Component<PeopleNumUI>("PeopleNumUI", [](TypeBuilder<PeopleNumUI>& t) {
        t.Field("TextNum", &PeopleNumUI::TextNum).Field("Gap", &PeopleNumUI::Gap);
    });
    // No builder function is passed, so the type is registered by name and no field is bound here;
    // the same goes for TweenNumber below.
    TypeRegistry::Component<RoadProgress>("RoadProgress");
    TypeRegistry::Component<CoinAnim>("CoinAnim", [](TypeBuilder<CoinAnim>& t) {
        t.Field("Coin", &CoinAnim::Coin)
            .Field("Count", &CoinAnim::Count)
            .Field("AngularSpeed", &CoinAnim::AngularSpeed)
            .Field("MeleeForceMin", &CoinAnim::MeleeForceMin)
            .Field("MeleeForceMax", &CoinAnim::MeleeForceMax)
            .Field("RangedForceMin", &CoinAnim::RangedForceMin)
            .Field("RangedForceMax", &CoinAnim::RangedForceMax);
    });
    TypeRegistry::Component<MoneyEffect>("MoneyEffect", [](TypeBuilder<MoneyEffect>& t) {
        t.Field("SourceObject", &MoneyEffect::SourceObject)
            .Field("mGetEffect", &MoneyEffect::mGetEffect)
            .Field("MaxCount", &MoneyEffect::MaxCount)
            .Field("MinCount", &MoneyEffect::MinCount)
            .Field("AngularSpeed", &MoneyEffect::AngularSpeed)
            .Field("RangedForceMin", &MoneyEffect::RangedForceMin)
            .Field("RangedForceMax", &MoneyEffect::RangedForceMax);
    });
    TypeRegistry::Component<MoneyEffectItem>("MoneyEffectItem", [](TypeBuilder<MoneyEffectItem>& t) {
        t.Field("target", &MoneyEffectItem::target).Field("offset", &MoneyEffectItem::offset);
    });
    TypeRegistry::Component<ConfettiAnim>("ConfettiAnim", [](TypeBuilder<ConfettiAnim>& t) {
        t.Field("ConfettiAnimSuccess", &ConfettiAnim::ConfettiAnimSuccess)
            .Field("ConfettiAnimLost", &ConfettiAnim::ConfettiAnimLost)
            .Field("SuccessEmojis", &ConfettiAnim::SuccessEmojis)
            .Field("LostEmojis", &ConfettiAnim::LostEmojis);
    });
    TypeRegistry::Component<TweenNumber>("TweenNumber");
    // SettlementRotate::OnEnable works from these values: an empty Mat returns before anything
    // moves, otherwise the texture offset is set to startOffset and tweened to (0, 0) over
    // duration. A startOffset of (1, 0) starts x at 1 and ends it at 0.
    TypeRegistry::Component<SettlementRotate>("SettlementRotate", [](TypeBuilder<SettlementRotate>& t) {
        t.Field("Mat", &SettlementRotate::Mat)
            .Field("duration", &SettlementRotate::duration)
            .Field("startOffset", &SettlementRotate::startOffset)
            .Field("MatTexName", &SettlementRotate::MatTexName);
    });
}

// Panels go into the caller's registry, while the widgets above go into TypeRegistry. Taking the
// key from the class's own NAME keeps it equal to the name other code passes through that
// constant.
void RegisterScreenUIClasses(UIManager_GetUIClass& registry) {
    registry.Register<MenuUI>(MenuUI::NAME);
    registry.Register<GameUI>(GameUI::NAME);
    registry.Register<GameBaseUI>(GameBaseUI::NAME);
    registry.Register<GameOverUI>(GameOverUI::NAME);
    registry.Register<StartGameAwardUI>(StartGameAwardUI::NAME);
    registry.Register<RewardUI>(RewardUI::NAME);
    registry.Register<FlyCoinUI>(FlyCoinUI::NAME);
    registry.Register<SkillChooseUI>(SkillChooseUI::NAME);
}
