// Registers every game component and record type with the field registry, so scenes and
// templates can carry them. Hosts call it once after RegisterEngineTypes().
#pragma once

void RegisterGameTypes();
