// squadrun --show PANEL: after start-up has settled, the launch's sign-in is put away and the
// named panels are shown over the menu, for screenshots of panels a player reaches later.
#pragma once

#include <string>
#include <vector>

// Shows `panels` (in order) once `frame` frames have run. Call after the start-up scene loads.
void ShowPanelsAt(int frame, std::vector<std::string> panels);
