// Snaps a horizontal strip of pages inside a scroll view: dragging moves the strip, letting go
// picks the nearest page (at most one page from where the drag began) and the strip eases
// there. Positions are normalized: 0 is the first page in view, 1 the last. Sits on the scroll
// view object, before its ScrollRect, so it receives the drags and hands the movement on.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/UiPointerHandler.h"

#include <functional>
#include <vector>

class RectTransform;
template <class T> class TypeBuilder;

class PageView_Horizontal : public Component, public UiPointerHandler {
public:
    Ref<ScrollRect> rect;       // the scroll view; taken from this object when not set
    Ref<RectTransform> content; // the strip of pages
    float targetPos = 0;
    bool isDrag = false;
    std::vector<float> posList;
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    std::function<void(int)> OnMoveEnd;
    std::function<void()> OnMoveStart;
    bool stopMove = true;
    float smooting = 4;
    float sensitivity = 0;
    float startTime = 0;
    float startDragPos = 0;
    int startIdx = 0;

    // Sizes `content` to `allcount` views side by side (left-anchored) and lays out the page
    // positions.
    void InitStart(RectTransform* content, int allcount);
    // Starts the move to page `index` (ignored outside the pages); `nodelay` lands there on
    // the next frame.
    void SetPageTo(int index, bool nodelay);
    // Tweens the strip to page `index` over `time` seconds.
    void GetPageToPos(int index, float time);
    [[nodiscard]] int GetCurPageIndex() const { return currentPageIndex; }
    [[nodiscard]] int GetMaxIdx() const { return static_cast<int>(posList.size()) - 1; }
    [[nodiscard]] bool IsMoving() const { return isDrag || !stopMove; }

    // The strip's normalized position, and setting it (within 0..1).
    [[nodiscard]] float NormalizedPosition();
    // Scrolls the strip to `p` of its span, clamped into 0..1.
    void SetNormalizedPosition(float p);

    void Update() override;
    [[nodiscard]] bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<PageView_Horizontal>& t);

private:
    [[nodiscard]] float ViewWidth();
    [[nodiscard]] int NearestPage(float p) const;
    void StartMove(int index);
};
