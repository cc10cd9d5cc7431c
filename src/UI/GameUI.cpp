/*
 * Shows the level, the squad's size, the road progress and the skill buttons during a run. GameUI
 * reads the current values once in OnShow and then follows messages until OnClose, while
 * RoadProgress measures the squad's position anew in each LateUpdate. UpdateLevelSkill hands the
 * level's skills to the GameSkillItem widgets, which send the chosen ID back to LevelManager.
 * OnInitialize has to run before OnShow, as it collects the widgets used there.
 */
#include "UI/GameUI.h"

#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Mathf.h"
#include "Platform/UI/RectTransform.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Shell/Screens.h"
#include "Squad/ForwardMovement.h"

#include <algorithm>
#include <string>

using Extend::Event::MakeCallback;

void GameSkillItem::Start() {
    // A second listener would use the skill twice on one tap, so the button is bound once even if
    // Start runs again.
    if (_bound) return;
    _bound = true;
    if (UIButton* b = BtnChoose.Get()) b->onClick.AddListener([this] { OnChoose(); }, this);
}

void GameSkillItem::SetValue(const Config::SkillData& skill) {
    _skillData = skill;
    if (Image* i = Icon.Get()) i->SetSprite("Image/" + skill.Icon);
}

void GameSkillItem::OnChoose() {
    // The ID is the one from the last SetValue, so an item needs its data before it can be tapped.
    LevelManager::Instance().UseLevelSkill(_skillData.ID);
    if (UIButton* b = BtnChoose.Get()) b->gameObject()->SetActive(false);
}

void GameUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Level = FindObject(uiRoot, "Top/Level");
    Txt_TextCurLevel = FindWidget<UIText>(uiRoot, "Top/Level/Lvbg/CurLevel/TextCurLevel");
    Txt_TextNextLevel = FindWidget<UIText>(uiRoot, "Top/Level/Lvbg/NextLevel/TextNextLevel");
    Txt_TextLevel = FindWidget<UIText>(uiRoot, "Top/Level/Level/TextLevel");
    Btn_Restart = FindWidget<UIButton>(uiRoot, "Top/Restart");
    Gobj_People = FindObject(uiRoot, "People");
    Txt_TextPeopleNum = FindWidget<UIText>(uiRoot, "People/Image/TextPeopleNum");
    Gobj_Skill = FindObject(uiRoot, "Skill");
}

float RoadProgress::Done() {
    LevelController* lc = LevelController::Instance();
    LevelGenerator* gen = LevelGenerator::Instance();
    ForwardMovement* fm = lc ? lc->mForwardMovement.Get() : nullptr;
    Transform* finish = gen ? gen->FinishTarget.Get() : nullptr;
    Transform* road = finish ? finish->parent() : nullptr;
    // Reads as an empty bar while the level, its squad or its finish isn't there. The test also
    // covers `lc`, since `fm` is null without it.
    if (!fm || !finish || !road) return 0;
    // Asked before measuring, so the bar stays full wherever the squad stands after the finish.
    if (lc->IsRoadFinish()) return 1;
    // Segments lie along the road's local z, the finish last.
    const float length = finish->localPosition().z;
    // Taken into the road's own space, so a moved or turned road changes nothing. With the finish
    // at z = 120 and the squad at 30 the result is 0.25; behind the start it is 0, past the finish
    // 1.
    const float at = road->InverseTransformPoint(fm->transform()->position()).z;
    return length > 0 ? Mathf::Clamp01(at / length) : 0;
}

void RoadProgress::LateUpdate() {
    auto* rt = RectTransform::Of(gameObject());
    RectTransform* track = rt ? rt->parentRect() : nullptr;
    if (!rt || !track) return;
    // On a track 300 wide and 20 high, half the road gives 150 and the start gives 20.
    const float width = track->syncedRect().width;
    // The fill's ends are round: it never gets narrower than its own height.
    const float w = std::max(track->syncedRect().height, width * Done());
    // The size is written only when it differs, so a squad that stands still causes no layout
    // change.
    if (rt->sizeDelta().x != w) rt->SetSizeDelta({w, rt->sizeDelta().y});
}

void GameUI::OnInitialize(Transform* uiRoot) {
    GameUIBase::OnInitialize(uiRoot);
    if (UIButton* b = Btn_Restart.Get()) b->onClick.AddListener([this] { OnRestart(); }, b);
    if (GameObject* g = Gobj_Level.Get()) lvPro = g->GetComponent<LevelProgress>();
    if (!lvPro) Log::Error("[UI] GameUI: \"Top/Level\" has no LevelProgress");
    // Emptied first, so a repeated call doesn't list the items twice. The order found here decides
    // which item shows which skill.
    ItemList.clear();
    if (GameObject* g = Gobj_Skill.Get())
        for (GameSkillItem* item : g->GetComponentsInChildren<GameSkillItem>(true))
            ItemList.emplace_back(item);
}

void GameUI::OnShow(const UIParams& /*paras*/) {
    if (!_listening) {
        MessageCenter::AddListener(MessageID::UPDATE_LEVELSKILL,
                                   MakeCallback<&GameUI::UpdateLevelSkill>(this));
        MessageCenter::AddListener(MessageID::LEVEL_ROAD_FINISH, MakeCallback<&GameUI::OnRoadFinish>(this));
        MessageCenter::AddListener(MessageID::CHANGE_SCORE, MakeCallback<&GameUI::OnChangeScore>(this));
        MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&GameUI::OnUpdateCoin>(this));
        MessageCenter::AddListener(MessageID::UPDATE_ROLE_NUMBER, MakeCallback<&GameUI::OnRoleNumber>(this));
        _listening = true;
    }
    // Messages tell of later changes only, so the values of this moment are read here.
    const int level = LevelManager::Instance().CurrentLevel();
    if (LevelProgress* p = lvPro.Get()) {
        p->SetValue(level);
        p->SetValue(level, level + 1);
    }
    // OnRoadFinish hid it at the end of the last run.
    if (GameObject* g = Gobj_Level.Get()) g->SetActive(true);
    LevelController* lc = LevelController::Instance();
    OnRoleNumber(lc ? lc->RoleNumber() : 0);
    UpdateLevelSkill();
}

void GameUI::OnClose() {
    // The list below has to match the one in OnShow: a listener added there and not removed here
    // would still be called after the close.
    if (!_listening) return;
    _listening = false;
    MessageCenter::RemoveListener(MessageID::UPDATE_LEVELSKILL,
                                  MakeCallback<&GameUI::UpdateLevelSkill>(this));
    MessageCenter::RemoveListener(MessageID::LEVEL_ROAD_FINISH, MakeCallback<&GameUI::OnRoadFinish>(this));
    MessageCenter::RemoveListener(MessageID::CHANGE_SCORE, MakeCallback<&GameUI::OnChangeScore>(this));
    MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&GameUI::OnUpdateCoin>(this));
    MessageCenter::RemoveListener(MessageID::UPDATE_ROLE_NUMBER, MakeCallback<&GameUI::OnRoleNumber>(this));
}

void GameUI::OnRoleNumber(int count) {
    if (UIText* t = Txt_TextPeopleNum.Get()) t->SetText(std::to_string(count));
}

void GameUI::OnRestart() {
    // The run is dropped: the level loads again behind the menu, as after a lost run.
    LevelManager& lm = LevelManager::Instance();
    lm.ClearSkill();
    Screens::Instance().CloseGameUI(NAME);
    lm.ReStartGame();
}

void GameUI::UpdateLevelSkill() {
    const auto& skills = LevelManager::Instance().LevelSkill;
    for (size_t i = 0; i < ItemList.size(); ++i) {
        GameSkillItem* item = ItemList[i].Get();
        if (!item) continue;
        // Skills and items are paired by index. With three items and two skills the first two are
        // filled and the third is hidden; skills beyond the last item aren't shown. The data is
        // set before the item is switched on, so it appears with its own icon.
        const bool used = i < skills.size();
        if (used) item->SetValue(skills[i]);
        item->gameObject()->SetActive(used);
    }
}

void GameUI::OnRoadFinish() {
    // With the road done there is no progress left to show; the next OnShow switches the display
    // on again.
    if (GameObject* g = Gobj_Level.Get()) g->SetActive(false);
}
