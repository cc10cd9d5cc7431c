// The in-game screen "GameUI" (bottom layer): the level number and one button per skill picked
// in this run. Its skill buttons follow the run's skill list on every "UPDATE_LEVELSKILL".
#pragma once

#include "Config/SkillData.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/LevelProgress.h"
#include "UI/UIBase.h"

#include <vector>

// One skill button of the in-game screen: pressing it uses the skill and hides the button.
class GameSkillItem : public Component {
public:
    GameSkillItem() { SkipFrameCallbacks(); }

    Ref<Image> Icon;
    Ref<UIButton> BtnChoose;

    void Start() override;
    // Shows the skill's icon and keeps the skill for the button.
    void SetValue(const Config::SkillData& skill);
    [[nodiscard]] const Config::SkillData& skillData() const { return _skillData; }

private:
    void OnChoose();

    Config::SkillData _skillData;
    bool _bound = false;
};

// The road bar of the in-game screen: a fill anchored at the track's left edge whose width
// follows the squad from the start of the road to the finish.
class RoadProgress : public Component {
public:
    void LateUpdate() override;
    // Share of the road done, 0..1 (0 without a running level).
    [[nodiscard]] static float Done();
};

class GameUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Level;
    Ref<UIText> Txt_TextCurLevel;
    Ref<UIText> Txt_TextNextLevel;
    Ref<UIText> Txt_TextLevel;
    Ref<UIButton> Btn_Restart;
    Ref<GameObject> Gobj_People;
    Ref<UIText> Txt_TextPeopleNum;
    Ref<GameObject> Gobj_Skill;
};

class GameUI : public GameUIBase {
public:
    static constexpr const char* NAME = "GameUI";

    std::vector<Ref<GameSkillItem>> ItemList;

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override { OnClose(); }
    // One button per skill of the run, in pick order; the other buttons hidden.
    void UpdateLevelSkill();

private:
    void OnRoadFinish();
    void OnRoleNumber(int count);
    void OnRestart();
    void OnChangeScore(int, int) {}
    void OnUpdateCoin(int) {}

    Ref<LevelProgress> lvPro;
    bool _listening = false;
};
