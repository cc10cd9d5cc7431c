// A scrolling texture on the results backdrop: each time the object is enabled the material's
// texture offset runs from its start offset back to zero.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Tween/Tween.h"

#include <string>

class SettlementRotate : public Component {
public:
    SettlementRotate() { SkipFrameCallbacks(); }

    std::string Mat; // material path ("Materials/Settlement")
    float duration = 1;
    Vector2 startOffset{0, -5};
    std::string MatTexName = "_MainTex";

    void OnEnable() override;
    void OnDisable() override { _tween.Kill(); }

private:
    Tween _tween;
};
