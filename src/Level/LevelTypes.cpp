#include "Level/LevelTypes.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterLevelTypes() {}
