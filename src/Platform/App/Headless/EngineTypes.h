// Registers every engine component and record type with the field registry, so templates
// and scenes can name them. Hosts call it once before loading anything; calling again is harmless.
#pragma once

void RegisterEngineTypes();
