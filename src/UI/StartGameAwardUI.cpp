/*
 * Offers a start bonus and then starts the level. A show draws a reward value and displays its
 * product with the level's initial number. Closing starts the level directly, while a watched
 * video first passes the drawn value to the level manager. Both routes share _leaving, so one
 * showing starts the run at most once.
 */
#include "UI/StartGameAwardUI.h"

#include "Balance/Const.h"
#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Config/StartRewardData.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Services/GameADManager.h"
#include "UI/UIManager.h"

#include <string>

void StartGameAwardUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_AddYearObj = FindObject(uiRoot, "BG/AddYearObj");
    Txt_AddYearCount = FindWidget<UIText>(uiRoot, "BG/AddYearObj/AddYearCount");
    Gobj_TrySkinObj = FindObject(uiRoot, "BG/TrySkinObj");
    Img_SkinIcon = FindWidget<Image>(uiRoot, "BG/TrySkinObj/SkinIcon");
    Btn_AdGet = FindWidget<UIButton>(uiRoot, "BG/AdGet");
    Btn_Close = FindWidget<UIButton>(uiRoot, "BG/Close");
}

void StartGameAwardUI::OnInitialize(Transform* uiRoot) {
    StartGameAwardUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_AdGet.Get()) b->onClick.AddListener([this] { OnAdGet(); }, owner);
    if (UIButton* b = Btn_Close.Get()) b->onClick.AddListener([this] { OnCloseClick(); }, owner);
}

void StartGameAwardUI::OnShow(const UIParams& /*paras*/) {
    // The panel object is reused between showings, so the flag left set by the previous exit must
    // be cleared or neither button would work again.
    _leaving = false;
    auto* table = ConfigManger::Instance().GetConfig<Config::StartRewardDataConfig>();
    if (!table) Log::Error("[UI] StartGameAwardUI: no start reward table");
    // Without a table the value is 0, and the label shows 0 too.
    addValue = table ? static_cast<int>(table->GetRandom()) : 0;
    const int initial = ScriptConfigManager::Instance().InitRoleNumberConfig.GetDataByLevelID(
        LevelManager::Instance().CurrentLevel());
    // Widened before multiplying, so the product is not limited to int: 3,000 times 1,000,000 is
    // 3,000,000,000, above the int maximum of 2,147,483,647.
    if (UIText* t = Txt_AddYearCount.Get())
        t->SetText(std::to_string(static_cast<long long>(addValue) * initial));
    if (GameObject* g = Gobj_TrySkinObj.Get()) g->SetActive(false);
    if (GameObject* g = Gobj_AddYearObj.Get()) g->SetActive(true);
}

void StartGameAwardUI::OnAdGet() {
    GameADManager::Instance()->PlayAwardVideo(Const::AD_STARTREWARD,
                                              [self = Handle(this)](const std::string&) {
                                                  // If the panel was closed before the video's answer
                                                  // came, the handle is null and the answer is
                                                  // dropped; the close has already started the run.
                                                  if (StartGameAwardUI* panel = self.Get())
                                                      panel->OnAdWatched();
                                              });
}

void StartGameAwardUI::OnAdWatched() {
    // A second button pressed while the panel animates out must not start the run again.
    if (_leaving) return;
    _leaving = true;
    // The reward is handed over before StartLevel, so the level manager already has it when the
    // run starts. StartLevel does not wait for the close callback.
    LevelManager::Instance().StartReward(addValue);
    UIManager::Instance().CloseGameUI(NAME);
    LevelManager::Instance().StartLevel();
}

void StartGameAwardUI::OnCloseClick() {
    // Ignores a click that arrives after the video route, or an earlier click, has already started
    // the run.
    if (_leaving) return;
    _leaving = true;
    UIManager::Instance().CloseGameUI(NAME);
    LevelManager::Instance().StartLevel();
}
