#include "UI/ScreenTypes.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterScreenTypes() {}
