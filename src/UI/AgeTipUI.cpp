/*
 * Shows the age tip pop-up when the badge is clicked and closes it from its own button, both
 * through the UI manager by the same name.
 */
#include "UI/AgeTipUI.h"

#include "Platform/Core/GameObject.h"
#include "UI/UIManager.h"

void AgeTipUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_content = FindObject(uiRoot, "content");
    Btn_BtnClose = FindWidget<UIButton>(uiRoot, "content/BtnClose");
}

void AgeTipUI::OnInitialize(Transform* uiRoot) {
    // Must run first: it looks up the close button used below.
    AgeTipUIBase::OnInitialize(uiRoot);
    if (UIButton* b = Btn_BtnClose.Get())
        b->onClick.AddListener([] { UIManager::Instance().CloseGameUI(NAME); },
                               uiRoot ? uiRoot->gameObject() : nullptr);
}

void AgeTip::Start() {
    if (auto* b = GetComponent<UIButton>()) b->onClick.AddListener([this] { OnClick_AgeTip(); }, this);
}

void AgeTip::OnClick_AgeTip() {
    UIManager::Instance().ShowGameUI(AgeTipUI::NAME, {});
}
