// The box round "BoxUI" (middle layer, pop-up) after a won level: nine closed boxes, one to
// three openings, every 50th, then 150th, then 200th opening the best prize (an item won
// nowhere else, or 1288 coins when none is left), and once per showing a video for more
// openings. Also the box widget.
#pragma once

#include "Config/ShopData.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/PopAnimUIBase.h"

#include <functional>
#include <string>
#include <vector>

template <class T> class TypeBuilder;

// One box: closed it shows its red package, opened its prize.
class BoxItem : public Component {
public:
    BoxItem() { SkipFrameCallbacks(); }

    Ref<UIButton> BtnChoose;
    Ref<GameObject> ObjRedPackage;
    Ref<GameObject> ObjAward;
    Ref<Image> ImgAward;
    Ref<UIText> TextAward;
    bool isopend = false;
    int Num = 0;
    std::function<void(BoxItem*)> OnChoose;

    void Awake() override;
    // Coins inside, their picture (natural size, scaled by 2), closed.
    void SetValue(int num, const std::string& spr, std::function<void(BoxItem*)> chooseFunc);
    // Shows the box open (its prize) or closed.
    void ShowState(bool state);
    // The prize picture at its natural size times `scale`, and the label.
    void ShowAward(const std::string& spr, float scale, const std::string& label);

    static void Reflect(TypeBuilder<BoxItem>& t);

private:
    void OnClick();
};

class BoxUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<UIText> Txt_TextOpenTimes;
    Ref<GameObject> Gobj_Item;
    Ref<UIText> Txt_Text;
    Ref<UIButton> Btn_BGClose;
    Ref<GameObject> Gobj_Pos1;
    Ref<GameObject> Gobj_Pos2;
    Ref<GameObject> Gobj_Pos3;
    Ref<UIButton> Btn_BtnOne;
    Ref<UIButton> Btn_BtnThree;
    Ref<UIButton> Btn_BtnClose;
    Ref<GameObject> Gobj_PosEnd;
    Ref<UIButton> Btn_BtnCloseEnd;
    Ref<Image> Img_ImgBest;
    Ref<Image> Img_SpriteBig;
    Ref<Image> Img_SpriteNomal;
};

class BoxUI : public BoxUIBase {
public:
    static constexpr const char* NAME = "BoxUI";
    static constexpr int BoxCount = 9;
    static constexpr const char* TipNoOpenings = "可打开次数不足";

    std::vector<Ref<GameObject>> BtnPos;
    std::vector<Ref<BoxItem>> boxitem;
    bool canSeeAd = true; // the video offer is still open during this showing
    int BestAwardNeedCount = 0;
    const Config::ShopData* bestSkinData = nullptr;

    // Openings needed for the next best prize after `bestCount` best prizes.
    [[nodiscard]] static int BestAwardNeed(int bestCount);

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;

    [[nodiscard]] int OpenTimes() const { return _opentimes; }
    // Openings left; at 0 the video offer shows once, then the final close.
    void CurOpenTime(int v);
    // A new showing: fresh openings, boxes and best prize.
    void ResetShow();
    // Opens the tapped box for one opening (none left: a hint): its coins, or on every
    // BestAwardNeedCount-th box the best prize (the best item, else Const::Box_AwardBest coins).
    // An open box does nothing.
    void OnChoosePos(BoxItem* box);

private:
    void ShowOffer(bool show);
    void OnAdOpenings(int more);
    void OnOfferAd(std::string_view placement, int more);
    void LayOutBoxes();

    int _opentimes = 0;
};

void RegisterBoxTypes();
