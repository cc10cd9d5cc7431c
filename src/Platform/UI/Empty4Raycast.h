// An invisible graphic that only catches touches (full-screen blockers, enlarged hit areas).
#pragma once

#include "Platform/UI/Graphic.h"

class Empty4Raycast : public Graphic {
public:
    void Populate(UiDrawList&, RectTransform&, const UiDrawContext&) override {}
};
