// Registers the component and record types of the level flow, movement, camera and gates with the field
// registry.
#pragma once

void RegisterLevelTypes();
