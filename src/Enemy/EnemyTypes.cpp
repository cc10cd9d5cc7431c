#include "Enemy/EnemyTypes.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterEnemyTypes() {}
