// Registers the component and record types of the zombies, columns, damage numbers and skills with the field
// registry.
#pragma once

void RegisterEnemyTypes();
