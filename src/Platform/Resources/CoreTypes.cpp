// Core field registration: name, tag, layer, active and the transform are node properties in
// template files, so no core component needs fields of its own. Kept as the place to add one.
#include "Platform/Resources/CoreTypes.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterCoreTypes() {}
