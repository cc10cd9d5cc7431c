// Where long routines run (a level load, a coin flight): on the start-up object "Main", which
// survives scene loads, so a routine outlives the scene or panel that started it.
#pragma once

class Component;

// A component of the "Main" object to start routines on, or null when the scene has none.
[[nodiscard]] Component* MainRoutineHost();
