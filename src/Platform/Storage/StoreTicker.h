// Drives the store's debounced save from the frame loop's end-of-frame step, so a change
// reaches disk within about a second without a thread.
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/PlayerPrefs.h"

class StoreTicker : public EngineSystem {
public:
    [[nodiscard]] int Order() const override { return 1000; }
    void EndOfFrame() override { PlayerPrefs::Tick(Time::realtimeSinceStartup); }
};
