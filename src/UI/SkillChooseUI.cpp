/*
 * Offers random skills and pauses the run while the player decides. A show fills the slots and
 * then scales the content in, and the pause starts when that animation ends. Taking one skill,
 * taking the whole offer after a video, and declining all end in ClosePanel, whose path through
 * OnClose restores the time scale before the closing animation begins. The _open flag ties these
 * steps together, telling the animation and a late video callback whether the offer still stands.
 */
#include "UI/SkillChooseUI.h"

#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Services/GameADManager.h"
#include "UI/UIManager.h"

#include <string>

void SkillChooseItem::SetValue(const Config::SkillData& skilldata) {
    // Keeps a copy, because InitSkill erases the source entry from its pool right after this call.
    _skilData = skilldata;
    if (Image* i = Icon.Get()) i->SetSprite("Image/" + skilldata.Icon);
    if (UIText* d = Des.Get()) d->SetText(skilldata.Des);
}

void SkillChooseUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Content = FindObject(uiRoot, "BG/Content");
    Btn_AdGet = FindWidget<UIButton>(uiRoot, "BG/AdGet");
    Btn_ChooseOne = FindWidget<UIButton>(uiRoot, "BG/ChooseOne");
    Btn_Close = FindWidget<UIButton>(uiRoot, "BG/Close");
}

void SkillChooseUI::OnInitialize(Transform* uiRoot) {
    SkillChooseUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_AdGet.Get()) b->onClick.AddListener([this] { OnAdGet(); }, owner);
    if (UIButton* b = Btn_ChooseOne.Get()) b->onClick.AddListener([this] { OnChooseOne(); }, owner);
    if (UIButton* b = Btn_Close.Get()) b->onClick.AddListener([this] { ClosePanel(); }, owner);
    itemlist.clear();
    if (GameObject* c = Gobj_Content.Get()) {
        // The slots' toggles form one exclusive group: the content's.
        auto* group = c->GetComponent<ToggleGroup>();
        for (SkillChooseItem* item : c->GetComponentsInChildren<SkillChooseItem>(true)) {
            itemlist.emplace_back(item);
            // A toggle that already has a group keeps it; the content's group is just the
            // fallback.
            if (Toggle* t = item->Tog.Get(); t && group && !t->group()) t->SetGroup(group);
        }
    }
    // The second child of the root is the part that scales. Without it the opening neither
    // animates nor pauses the run, and closing completes at once.
    if (uiRoot && uiRoot->childCount() > 1) _animTrans = uiRoot->GetChild(1);
}

void SkillChooseUI::OnShow(const UIParams& /*paras*/) {
    // Set before InitSkill, which may close the panel and so clear the flag through OnClose;
    // setting it afterwards would hide that.
    _open = true;
    InitSkill();
    if (!_open) return; // the offer could not be drawn and the panel closed
    // Preselects the first slot, so confirming without touching a toggle still picks a skill.
    if (!itemlist.empty())
        if (Toggle* t = itemlist.front()->Tog.Get()) t->SetIsOn(true);
}

void SkillChooseUI::InitSkill() {
    // The pool is rebuilt for each show because drawing removes entries from it.
    allskills.clear();
    if (const auto* list = ConfigManger::Instance().GetDataList<Config::SkillData>())
        for (const Config::SkillData* s : *list)
            allskills.push_back(*s);
    // Equal counts pass, as three skills fill three slots exactly. With fewer, the pool would run
    // empty before the last slot was drawn.
    if (allskills.size() < itemlist.size()) {
        Log::Errorf("[UI] SkillChooseUI: %s (%zu skills for %zu slots)", TipNotEnoughSkills, allskills.size(),
                    itemlist.size());
        ClosePanel();
        return;
    }
    for (const auto& slot : itemlist) {
        // Drawing without replacement keeps the offer distinct. From a pool of [a, b, c], index 1
        // shows b and leaves [a, c], so the next draw has the range 0 to 2 with 2 excluded.
        const int index = Random::Range(0, static_cast<int>(allskills.size()));
        if (SkillChooseItem* item = slot.Get()) item->SetValue(allskills[static_cast<size_t>(index)]);
        allskills.erase(allskills.begin() + index);
    }
}

void SkillChooseUI::DoShowAnimation() {
    Transform* t = _animTrans.Get();
    // ShowUI calls this even after OnShow has closed the panel. Without the _open test, the
    // animation would start on a closed panel and later pause the run.
    if (!t || !_open) return;
    t->SetLocalScale(Vector3(0, 0, 0));
    _openTween = Tweens::ScaleUniform(t, 1, ANIM_TIME).SetEase(Ease::OutBack).OnComplete([] {
        Time::timeScale = 0; // the run waits for the choice
    });
}

void SkillChooseUI::OnClose() {
    // A button pressed while the panel was still scaling in: the pause it would set at its end
    // must not outlive the panel.
    _open = false;
    _openTween.Kill();
    Time::timeScale = 1;
}

void SkillChooseUI::DoCloseAnimation(std::function<void()> callback) {
    Transform* t = _animTrans.Get();
    // The callback must run even with nothing to animate: it hides the view and removes the panel
    // from the manager's showing list.
    if (!t) {
        if (callback) callback();
        return;
    }
    Tweens::ScaleUniform(t, 0, ANIM_TIME).SetEase(Ease::InBack).OnComplete(std::move(callback));
}

void SkillChooseUI::OnChooseOne() {
    // The first toggle that is on decides. If none is on, the panel closes without granting a
    // skill.
    for (const auto& slot : itemlist) {
        SkillChooseItem* item = slot.Get();
        Toggle* tog = item ? item->Tog.Get() : nullptr;
        if (tog && tog->isOn()) {
            LevelManager::Instance().SetLevelSkill(item->skilData());
            break;
        }
    }
    ClosePanel();
}

void SkillChooseUI::OnAdGet() {
    GameADManager::Instance()->PlayAwardVideo(Const::AD_ALLSKILL, [self = Handle(this)](const std::string&) {
        SkillChooseUI* panel = self.Get();
        if (!panel || !panel->_open) return; // closed meanwhile: the offer is gone
        for (const auto& slot : panel->itemlist)
            if (SkillChooseItem* item = slot.Get()) LevelManager::Instance().SetLevelSkill(item->skilData());
        panel->ClosePanel();
    });
}

void SkillChooseUI::ClosePanel() {
    UIManager::Instance().CloseGameUI(NAME);
}
