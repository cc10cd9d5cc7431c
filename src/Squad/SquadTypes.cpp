#include "Squad/SquadTypes.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterSquadTypes() {}
