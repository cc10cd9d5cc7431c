// Field registration for the scene-object core. Each module has its own Register...Types()
// that start-up calls once; the core's node properties are part of the file format itself.
#pragma once

void RegisterCoreTypes();
