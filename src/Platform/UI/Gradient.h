// Vertical two-colour tint of the graphic on the same object: the lowest vertex takes
// bottomColor, the highest topColor, the others by their height in between.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/UI/UiDrawList.h"

class Gradient : public Component {
public:
    Gradient() { SkipFrameCallbacks(); }

    Color topColor = Color::white();
    Color bottomColor = Color::black();

    // Recolours `item`'s vertices (or marks a text item), `alpha` being the graphic's own alpha
    // times its canvas groups'.
    void Apply(UiDrawList& list, UiDrawItem& item, float alpha) const;
};
