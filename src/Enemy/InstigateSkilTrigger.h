// Placeholder kept for the templates that name it; it carries no behaviour.
#pragma once

#include "Platform/Core/Component.h"

class InstigateSkilTrigger : public Component {
public:
    InstigateSkilTrigger() { SkipFrameCallbacks(); }
};
