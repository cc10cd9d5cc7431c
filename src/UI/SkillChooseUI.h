// The skill choice "SkillChooseUI" (middle layer, its own scale animation): opened by a skill
// zone, it freezes the run once its content has scaled in and offers distinct skills drawn
// from the skill table: take the selected one, all of them for a video, or none.
#pragma once

#include "Config/SkillData.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tween/Tween.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/UIBase.h"

#include <vector>

// One offer slot: a toggle of the slots' exclusive group, the skill's icon and description.
class SkillChooseItem : public Component {
public:
    SkillChooseItem() { SkipFrameCallbacks(); }

    Ref<Toggle> Tog;
    Ref<Image> Icon;
    Ref<UIText> Des;

    // Shows the skill's icon and description and keeps the skill for the pick.
    void SetValue(const Config::SkillData& skilldata);
    [[nodiscard]] const Config::SkillData& skilData() const { return _skilData; }

private:
    Config::SkillData _skilData;
};

class SkillChooseUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Content;
    Ref<UIButton> Btn_AdGet;
    Ref<UIButton> Btn_ChooseOne;
    Ref<UIButton> Btn_Close;
};

class SkillChooseUI : public SkillChooseUIBase {
public:
    static constexpr const char* NAME = "SkillChooseUI";
    static constexpr float ANIM_TIME = 0.3f;
    static constexpr const char* TipNotEnoughSkills = "技能数量不足";

    std::vector<Ref<SkillChooseItem>> itemlist;
    std::vector<Config::SkillData> allskills;

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void DoShowAnimation() override;
    void DoCloseAnimation(std::function<void()> callback) override;

private:
    void InitSkill();
    void OnAdGet();
    void OnChooseOne();
    void ClosePanel();

    Ref<Transform> _animTrans;
    Tween _openTween;
    bool _open = false; // between the show and the close: the open animation may still pause the run
};
