// The loading screen shown around level loads (top layer, no animation, no behaviour).
#pragma once

#include "UI/TopOverlayUIBase.h"

class LoadingUIBase : public TopOverlayUIBase {};

class LoadingUI : public LoadingUIBase {
public:
    static constexpr const char* NAME = "LoadingUI";
};
