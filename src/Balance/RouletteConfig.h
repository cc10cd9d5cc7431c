// The roulette's prize configuration, set on the roulette panel's template: the configured
// prizes, how many of the lightest become item prizes, whether won prizes are struck off, and
// one colour per slice position.
#pragma once

#include "Balance/RouletteItemInfo.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"

#include <vector>

class RouletteConfig : public Component {
public:
    RouletteConfig() { SkipFrameCallbacks(); }

    bool DeleteAfterSpin = false;
    int AwardSkinCount = 1;
    std::vector<RouletteItemInfo> RouletteItems;
    std::vector<::Color> Color; // at least as many as there are slices
};

// A colour list of its own, for templates that share slice colours.
class RouletteColorConfig : public Component {
public:
    RouletteColorConfig() { SkipFrameCallbacks(); }

    std::vector<::Color> Color;
};

// Registers the prize record, the award enumeration and both components for templates.
void RegisterRouletteTypes();
