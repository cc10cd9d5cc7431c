// Registers the component and record types of the squad, soldiers, weapons and bullets with the field
// registry.
#pragma once

void RegisterSquadTypes();
