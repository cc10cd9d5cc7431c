#include "UI/GameUI.h"

#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"

using Extend::Event::MakeCallback;

void GameSkillItem::Start() {
    if (_bound) return;
    _bound = true;
    if (UIButton* b = BtnChoose.Get()) b->onClick.AddListener([this] { OnChoose(); }, this);
}

void GameSkillItem::SetValue(const Config::SkillData& skill) {
    _skillData = skill;
    if (Image* i = Icon.Get()) i->SetSprite("Image/" + skill.Icon);
}

void GameSkillItem::OnChoose() {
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

void GameUI::OnInitialize(Transform* uiRoot) {
    GameUIBase::OnInitialize(uiRoot);
    if (GameObject* g = Gobj_Level.Get()) lvPro = g->GetComponent<LevelProgress>();
    if (!lvPro) Log::Error("[UI] GameUI: \"Top/Level\" has no LevelProgress");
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
        _listening = true;
    }
    if (LevelProgress* p = lvPro.Get()) p->SetValue(LevelManager::Instance().CurrentLevel());
    UpdateLevelSkill();
}

void GameUI::OnClose() {
    if (!_listening) return;
    _listening = false;
    MessageCenter::RemoveListener(MessageID::UPDATE_LEVELSKILL,
                                  MakeCallback<&GameUI::UpdateLevelSkill>(this));
    MessageCenter::RemoveListener(MessageID::LEVEL_ROAD_FINISH, MakeCallback<&GameUI::OnRoadFinish>(this));
    MessageCenter::RemoveListener(MessageID::CHANGE_SCORE, MakeCallback<&GameUI::OnChangeScore>(this));
    MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&GameUI::OnUpdateCoin>(this));
}

void GameUI::UpdateLevelSkill() {
    const auto& skills = LevelManager::Instance().LevelSkill;
    for (size_t i = 0; i < ItemList.size(); ++i) {
        GameSkillItem* item = ItemList[i].Get();
        if (!item) continue;
        const bool used = i < skills.size();
        if (used) item->SetValue(skills[i]);
        item->gameObject()->SetActive(used);
    }
}

void GameUI::OnRoadFinish() {
    if (GameObject* g = Gobj_Level.Get()) g->SetActive(false);
}
