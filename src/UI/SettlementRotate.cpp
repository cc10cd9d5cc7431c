#include "UI/SettlementRotate.h"

#include "Platform/Render/Material.h"
#include "Platform/Tween/Tweens.h"

void SettlementRotate::OnEnable() {
    if (Mat.empty()) return;
    Material* mat = Material::Load(Mat);
    _tween.Kill();
    // Materials carry a single texture, so the main texture is the one that scrolls.
    mat->textureOffset = startOffset;
    _tween = Tweens::To<Vector2>(
        this, [mat] { return mat->textureOffset; }, [mat](Vector2 v) { mat->textureOffset = v; },
        Vector2(0, 0), duration);
}
