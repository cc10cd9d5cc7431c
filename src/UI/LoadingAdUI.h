// The blocking overlay shown while a rewarded video is requested (top layer, no animation).
#pragma once

#include "UI/TopOverlayUIBase.h"

class LoadingAdUIBase : public TopOverlayUIBase {};

class LoadingAdUI : public LoadingAdUIBase {
public:
    static constexpr const char* NAME = "LoadingAdUI";
};
