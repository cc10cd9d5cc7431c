// Screen fitting of canvases and their registration with the UI system.

#include "Platform/UI/Canvas.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UiCamera.h"
#include "Platform/UI/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by all canvases and only ever counted up, so a canvas made later has the larger index and
// destroyed ones don't free theirs.
int s_nextCanvasIndex = 0;
}

Canvas::Canvas() : _creationIndex(s_nextCanvasIndex++) {
    SkipFrameCallbacks();
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    // A missing size yields 1, which keeps zero and negative numbers out of the divisions and
    // logarithms.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // The smaller ratio lets both sides fit: a 1080 x 1920 reference on 1536 x 2048 has ratios
    // 1.42 and 1.07 and scales by 1.07.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(w, h));
    float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    // Blending logarithms treats doubling and halving as equal: ratios 2 and 0.5 at m = 0.5 give
    // exp2(0) = 1, where a plain average gives 1.25.
    return std::exp2(w + (h - w) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(Input::screenSize());
}

Canvas* Canvas::parentCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        Canvas* c = RectTransform::CanvasOn(p->gameObject());
        if (c && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

UiCamera* Canvas::drawingCamera() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas())
        c = p;
    return c->worldCamera.Get();
}

void Canvas::UpdateRootLayout() {
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    Vector2 screen = Input::screenSize();
    float s = scaleFactor();
    Transform* t = transform();
    // Overlay: world space is screen pixels. With a camera, the canvas centres on it.
    Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (UiCamera* cam = worldCamera.Get()) centre = cam->ScreenToWorldPoint({centre.x, centre.y});
    // SetLocalPosition below takes parent space, so the world centre is converted first.
    if (Transform* p = t->parent()) centre = p->InverseTransformPoint(centre);
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // At s = 1440 / 1080, a 1440 x 2560 screen becomes 1080 x 1920 units.
    rt->SetSizeDelta({screen.x / s, screen.y / s});
    if (t->parent()) {
        // Under a plain object (the UI root): a local position, so cancel the parent's scale.
        Vector3 ps = t->parent()->lossyScale();
        // With s = 3 under a parent scaled by 2, the local scale is 1.5; a zero parent axis is not
        // divided by.
        t->SetLocalScale({ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, 1});
    } else {
        t->SetLocalScale({s, s, 1});
    }
    t->SetLocalPosition(centre);
    rt->SetAnchoredPosition({centre.x, centre.y});
}

void Canvas::OnEnable() {
    Engine::Current().System<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}
