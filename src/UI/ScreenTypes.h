// Registers the component and record types of the core-loop screens and their widgets with the
// field registry, and their panel classes with the panel manager's class registry.
#pragma once

class UIManager_GetUIClass;

void RegisterScreenTypes();
void RegisterScreenUIClasses(UIManager_GetUIClass& registry);
