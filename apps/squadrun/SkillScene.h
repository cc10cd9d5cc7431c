// The skill demo scenes of the windowed app (--scene skill-N): a squad firing down a short
// road at columns, an obstacle, cubes and a fighting horde, with skill N used after a moment
// (skill-0 uses none), so each effect can be watched and screenshotted.
#pragma once

#include <string_view>

// Builds "skill-N"; false for another name.
bool BuildSkillScene(std::string_view name);
