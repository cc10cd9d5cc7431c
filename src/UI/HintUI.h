// The hint panel "HintUI": lines that fade in, stay two seconds and float away. A new hint
// pushes the oldest line out; finished lines wait in a queue for reuse.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "UI/HintData.h"
#include "UI/UIBase.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIText.h"

template <class T> class TypeBuilder;

// One hint line; its parts sit at "BG", "Info", "Info/ItemIcon" and "Info/Info2" below it.
class HintItem : public Component {
public:
    static constexpr float MAX_DISPLAY_TIME = 2.0f;
    static constexpr float inAniTime = 0.1f;
    static constexpr float outAniTime = 0.3f;

    Ref<Image> Img_BG;
    Ref<UIText> Txt_info;
    Ref<Image> Img_ItemIcon;
    Ref<UIText> Txt_info2;
    bool isUsed = false;
    bool isEnd = false;
    float currentTime = 0;
    std::function<void(HintItem*)> hideCallBack;

    void Awake() override { Bind(); }
    void SetInfo(const std::string& info, const std::string& iconName, const std::string& info2,
                 std::function<void(HintItem*)> callback);
    // Fades the background, the text and, when shown, the second text and the icon in.
    void StartAnimation();
    // Fades out and floats up; then hides and hands itself to `callback`.
    void EndAnimation(std::function<void(HintItem*)> callback);
    // Every frame: a line shown for its display time starts leaving. Hints run on the real clock,
    // so one shown while the game is paused (a failed video on the skill choice) still shows
    // and leaves.
    void Update() override;

private:
    void Bind();
};

class HintUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Content;
    Ref<GameObject> Gobj_HintItem;
    Ref<Image> Img_BG;
    Ref<Image> Img_ItemIcon;
};

class HintUI : public HintUIBase {
public:
    static constexpr const char* NAME = "HintUI";
    static constexpr int MAX_HINT_COUNT = 1;
    static constexpr float MAX_HINTITEM_HEIGHT = 80;

    void OnInitialize(Transform* uiRoot) override;
    void OnDestory() override;

    // Shows `info` ("main#icon#second") as the newest line, reusing a finished one; the oldest
    // line still up starts leaving. Logged, and nothing shown, without the line template.
    void ShowHint(const std::string& info);
    // Takes a line that has left back for reuse.
    void RecoveryItem(HintItem* item);
    // Stacks the lines 70 units apart, the newest lowest.
    void SortPosition();

    // Lines on screen, newest first (tests read them).
    [[nodiscard]] std::vector<HintItem*> hintItems() const;
    [[nodiscard]] int recoveryCount() const { return static_cast<int>(_recoveryItems.size()); }

private:
    static void RecoverToPanel(HintItem* item);

    std::vector<Ref<HintItem>> _hintItems;
    std::deque<Ref<HintItem>> _recoveryItems;
};

void RegisterHintTypes();
