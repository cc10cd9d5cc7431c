// A breakable block on the road: bullets knock it back and wear its hit points down; at zero
// it pays the level's coins and goes away.
#pragma once

#include "Platform/Core/Component.h"

#include <cstdint>

class CubeUnit : public Component {
public:
    CubeUnit() { SkipFrameCallbacks(); }

    [[nodiscard]] int32_t number() const { return _number; }

    // Hit points = twice the stored fire-rate level.
    void Awake() override;
    // Takes `damage` off; at 0 or below pays the level number in coins and hides the cube. A
    // hidden cube takes nothing more.
    void Damage(int32_t damage);
    void SetNumber(int32_t number) { _number = number; }

private:
    int32_t _number = 0;
};
