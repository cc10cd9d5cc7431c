// A skill zone on the road: the squad running in opens the skill choice once, then the zone
// switches itself off.
#pragma once

#include "Platform/Core/Component.h"

#include <cstdint>
#include <vector>

class SkillTrigger : public Component {
public:
    SkillTrigger() { SkipFrameCallbacks(); }

    std::vector<uint32_t> mSkiiID; // data only

    [[nodiscard]] bool isTriggered() const { return _isTrigger; }

    void OnTriggerEnter(Collider* other) override;

private:
    bool _isTrigger = false;
};
