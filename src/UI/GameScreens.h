// The screens that the folders below the UI reach through Shell/Screens.h: the panel manager,
// the hint manager and the coin flight.
#pragma once

// Registers them as Screens::Instance(); called once at start-up.
void RegisterGameScreens();
