// Sprite quads and the fill cuts (linear and radial) of images.

#include "Platform/UI/Image.h"

#include "Platform/Core/Mathf.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/SpriteInfo.h"

#include <algorithm>
#include <cmath>

void Image::SetSprite(const std::string& path) {
    _sprite = path;
    _spriteValid = !path.empty() && SpriteInfo::Size(path, _spriteSize);
    _regionGeneration = 0;
}

const SpriteAtlas::Region* Image::AtlasRegion() {
    if (_regionGeneration != SpriteAtlas::generation()) {
        _region = SpriteAtlas::Find(_spriteValid ? std::string_view(_sprite) : std::string_view());
        _regionGeneration = SpriteAtlas::generation();
    }
    return _region;
}

void Image::SetNativeSize() {
    if (!_spriteValid) return;
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->SetSizeWithCurrentAnchors(0, _spriteSize.x);
        rt->SetSizeWithCurrentAnchors(1, _spriteSize.y);
    }
}

void Image::Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) {
    Rect r = rt.syncedRect();
    UiDrawItem item = BeginMesh(out, ctx);
    if (_spriteValid) item.sprite = _sprite;
    if (type == Type::Sliced && _spriteValid) {
        EmitSliced(out, item, r, ctx);
    } else if (type != Type::Filled || _fillAmount >= 1) {
        EmitQuad(out, item, r, Rect{0, 0, 1, 1}, ctx);
    } else if (_fillAmount <= 0) {
        return; // nothing to draw
    } else if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * _fillAmount;
        bool fromRight = fillOrigin == 1;
        Rect part{fromRight ? r.x + r.width - w : r.x, r.y, w, r.height};
        Rect uv{fromRight ? 1 - _fillAmount : 0, 0, _fillAmount, 1};
        EmitQuad(out, item, part, uv, ctx);
    } else if (fillMethod == FillMethod::Vertical) {
        float h = r.height * _fillAmount;
        bool fromTop = fillOrigin == 1;
        Rect part{r.x, fromTop ? r.y + r.height - h : r.y, r.width, h};
        Rect uv{0, fromTop ? 1 - _fillAmount : 0, 1, _fillAmount};
        EmitQuad(out, item, part, uv, ctx);
    } else {
        EmitRadial(out, item, r, ctx);
    }
    UseAtlas(out, item, AtlasRegion());
    out.items.push_back(item);
}

void Image::EmitSliced(UiDrawList& out, UiDrawItem& item, const Rect& r, const UiDrawContext& ctx) const {
    // Column and row edges in the rect and in uv; borders shrink together when they do not fit.
    float bl = std::max(border.left, 0.0f), br = std::max(border.right, 0.0f);
    float bb = std::max(border.bottom, 0.0f), bt = std::max(border.top, 0.0f);
    float kx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1;
    float ky = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1;
    const float xs[4] = {r.x, r.x + bl * kx, r.x + r.width - br * kx, r.x + r.width};
    const float ys[4] = {r.y, r.y + bb * ky, r.y + r.height - bt * ky, r.y + r.height};
    const float us[4] = {0, bl / _spriteSize.x, 1 - br / _spriteSize.x, 1};
    const float vs[4] = {0, bb / _spriteSize.y, 1 - bt / _spriteSize.y, 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            if (w <= 0 || h <= 0) continue;
            EmitQuad(out, item, Rect{xs[col], ys[row], w, h},
                     Rect{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, ctx);
        }
}

namespace {
// The point where a ray from the centre at `degrees` leaves the square [-1, 1]^2.
Vector2 SquareEdge(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    float c = std::cos(a), s = std::sin(a);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}
} // namespace

void Image::EmitRadial(UiDrawList& out, UiDrawItem& item, const Rect& r, const UiDrawContext& ctx) const {
    // A fan from the centre: the sweep's start edge point, the square's corners passed on the way,
    // its end edge point. Angles are measured on the unit square, so the cut scales with the rect.
    static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360 * _fillAmount;

    Color tint = DrawColor(ctx);
    Vector2 centre = r.center();
    auto emit = [&](Vector2 unit) {
        Vector2 local{centre.x + unit.x * r.width * 0.5f, centre.y + unit.y * r.height * 0.5f};
        Vector2 uv{(unit.x + 1) * 0.5f, (unit.y + 1) * 0.5f};
        out.vertices.push_back({LocalToScreen(local, ctx.camera), uv, tint});
    };
    Vector2 prev = SquareEdge(start);
    float done = 0;
    while (done < sweep) {
        // Next corner (at 45 + 90k degrees) along the sweep, or the end of the sweep.
        float angle = start + dir * done;
        float rel = std::fmod(angle - 45 + 3600, 90.0f);
        float toCorner = dir > 0 ? 90 - rel : rel;
        if (toCorner < 1e-3f) toCorner += 90; // standing on a corner already
        float step = std::min(toCorner, sweep - done);
        done += step;
        Vector2 next = SquareEdge(start + dir * done);
        emit({0, 0});
        emit(prev);
        emit(next);
        item.vertexCount += 3;
        prev = next;
    }
}
