// The daily sign-in "SignInUI" (middle layer, pop-up): the seven days with their prizes and
// today's claim, plain or doubled by a rewarded video. The rules live in the profile; the
// panel shows their state and calls them. Also the day widget.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/PopAnimUIBase.h"

#include <string>
#include <vector>

template <class T> class TypeBuilder;

// One sign-in day; its parts are the template children "TextNum", "BG", "Icon" and "Day".
class SignInItem : public Component {
public:
    SignInItem() { SkipFrameCallbacks(); }

    Ref<UIText> TxtNum;
    Ref<Image> ImgBG;
    Ref<Image> ImgIcon;
    Ref<Image> ImgDay;

    // Writes the day's coins; the seventh day keeps the template's own content.
    void SetValue(int idx);
    // Background `spr`; drawn normally when `state`, grey otherwise.
    void SetState(bool state, const std::string& spr);

    static void Reflect(TypeBuilder<SignInItem>& t);
};

class SignInUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Gift;
    Ref<UIButton> Btn_BtnMultip;
    Ref<UIButton> Btn_BtnOne;
    Ref<UIText> Txt_BtnOne_Text;
    Ref<UIText> Txt_BtnMultip_Text;
    Ref<UIButton> Btn_BtnClose;
    Ref<Image> Img_StateTrue;
    Ref<Image> Img_StateFalse;
};

class SignInUI : public SignInUIBase {
public:
    static constexpr const char* NAME = "SignInUI";

    std::vector<Ref<SignInItem>> AllSignItem;
    std::string SprTrue;
    std::string SprFalse;

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    // Greys the claimed days, marks the one due now and shows the buttons that apply.
    void UpdateState();
    // The last day's card and, while it is being claimed, the two buttons name what each pays.
    void ShowWhatTheLastDayPays(bool claimingIt);
    // Closes the panel and claims today's prize times `multip`.
    void GetReward(int multip);

private:
    void OnMultip();
};

void RegisterSignInTypes();
