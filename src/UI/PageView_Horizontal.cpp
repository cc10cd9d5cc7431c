/*
 * Makes a strip of equally wide pages snap from page to page. InitStart sizes the strip and fills
 * posList with each page's position between 0 and 1, which the other methods look up. SetPageTo
 * and the end of a drag both go through StartMove, which sets the target, and Update then eases
 * the strip there.
 */
#include "UI/PageView_Horizontal.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

float PageView_Horizontal::ViewWidth() {
    ScrollRect* sr = rect.Get();
    auto* rt = sr ? sr->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    return rt ? rt->rect().width : 0;
}

void PageView_Horizontal::InitStart(RectTransform* strip, int allcount) {
    if (!rect) rect = GetComponent<ScrollRect>();
    content = strip;
    if (ScrollRect* sr = rect.Get()) sr->content = strip;
    auto* rt = rect ? rect->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    if (!strip || !rt) return;
    const Rect view = rt->rect();
    const int pages = std::max(allcount, 1);
    // Anchor and pivot sit at the left middle, so the anchored x is 0 on the first page and goes
    // negative towards later ones.
    strip->SetAnchorMin({0, 0.5f});
    strip->SetAnchorMax({0, 0.5f});
    strip->SetPivot({0, 0.5f});
    strip->SetSizeDelta({view.width * static_cast<float>(pages), view.height});
    posList.clear();
    // The span is how far the strip can travel. Three pages 400 wide give 800 and positions 0, 0.5
    // and 1; a single page gives 0, and the division is avoided.
    const float span = view.width * static_cast<float>(pages) - view.width;
    for (int i = 0; i < pages; ++i)
        posList.push_back(span > 0 ? view.width * static_cast<float>(i) / span : 0.0f);
    // The strip's left edge sits on the view's left edge at position 0.
    strip->SetAnchoredPosition({-NormalizedPosition() * span, 0});
}

float PageView_Horizontal::NormalizedPosition() {
    RectTransform* strip = content.Get();
    if (!strip) return 0;
    const float span = strip->sizeDelta().x - ViewWidth();
    if (span <= 0) return 0;
    // With a span of 800, an anchored x of -400 reads as 0.5.
    return Mathf::Clamp(-strip->anchoredPosition().x / span, 0.0f, 1.0f);
}

void PageView_Horizontal::SetNormalizedPosition(float p) {
    RectTransform* strip = content.Get();
    if (!strip) return;
    const float span = std::max(strip->sizeDelta().x - ViewWidth(), 0.0f);
    strip->SetAnchoredPosition({-Mathf::Clamp(p, 0.0f, 1.0f) * span, 0});
}

// The index must already be in range, since posList is read unchecked. OnPageChanged fires only
// for a different page, OnMoveStart also when snapping back.
void PageView_Horizontal::StartMove(int index) {
    if (index != currentPageIndex) {
        currentPageIndex = index;
        if (OnPageChanged) OnPageChanged(index);
    }
    targetPos = posList[static_cast<size_t>(index)];
    stopMove = false;
    if (OnMoveStart) OnMoveStart();
}

void PageView_Horizontal::SetPageTo(int index, bool nodelay) {
    if (index < 0 || index > GetMaxIdx()) return;
    // Starting the clock at 1 makes the next Update finish the move at once if smooting is at
    // least 1.
    startTime = nodelay ? 1.0f : 0.0f;
    StartMove(index);
}

void PageView_Horizontal::GetPageToPos(int index, float time) {
    if (index < 0 || index > GetMaxIdx()) return;
    RectTransform* strip = content.Get();
    if (!strip) return;
    const float span = std::max(strip->sizeDelta().x - ViewWidth(), 0.0f);
    // Moves the strip only: currentPageIndex and targetPos stay as they are, and no page callback
    // is called.
    Tweens::To<float>(
        this, [this] { return NormalizedPosition(); }, [this](float p) { SetNormalizedPosition(p); },
        span > 0 ? posList[static_cast<size_t>(index)] : 0.0f, time);
}

void PageView_Horizontal::Update() {
    // Easing pauses during a drag so that it does not fight the finger.
    if (isDrag || stopMove) return;
    // The shop is a menu screen: it eases on the real clock whatever the game's time scale.
    startTime += Time::unscaledDeltaTime;
    const float t = startTime * smooting;
    const float p = NormalizedPosition();
    // Each step covers a share of the distance still left: from 0 towards 1, t of 0.5 gives 0.5,
    // then 0.75 gives 0.875. At t of 1 it lands exactly on the target.
    SetNormalizedPosition(p + std::clamp(t, 0.0f, 1.0f) * (targetPos - p));
    if (t >= 1) {
        stopMove = true;
        if (OnMoveEnd) OnMoveEnd(currentPageIndex);
    }
}

int PageView_Horizontal::NearestPage(float p) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(posList.size()); ++i)
        if (std::fabs(posList[static_cast<size_t>(i)] - p) <
            std::fabs(posList[static_cast<size_t>(best)] - p))
            best = i; // strictly nearer: a tie keeps the lower page
    return best;
}

void PageView_Horizontal::OnBeginDrag(const PointerEventData&) {
    isDrag = true;
    startDragPos = NormalizedPosition();
    startIdx = currentPageIndex;
}

void PageView_Horizontal::OnDrag(const PointerEventData& e) {
    if (ScrollRect* sr = rect.Get()) sr->OnDrag(e);
}

void PageView_Horizontal::OnEndDrag(const PointerEventData&) {
    isDrag = false;
    if (posList.empty()) return;
    const float p = NormalizedPosition();
    // Projects the drag onwards. With pages at 0, 0.5 and 1, a drag from 0 to 0.2 at sensitivity 2
    // gives 0.6, so page 1 wins.
    const float q = std::clamp(p + (p - startDragPos) * sensitivity, 0.0f, 1.0f);
    int index = NearestPage(q);
    index = std::clamp(index, startIdx - 1, startIdx + 1); // one page per flick
    // Needed after the flick limit, which allows -1 when the drag began on page 0.
    index = std::clamp(index, 0, GetMaxIdx());
    startTime = 0;
    StartMove(index);
}

void PageView_Horizontal::Reflect(TypeBuilder<PageView_Horizontal>& t) {
    t.Field("rect", &PageView_Horizontal::rect)
        .Field("smooting", &PageView_Horizontal::smooting)
        .Field("sensitivity", &PageView_Horizontal::sensitivity);
}
