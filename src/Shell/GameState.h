// The game's process-wide state in one place: what outlives a scene (plain singletons, the
// message and scheduler tables, the panels' shared fields, seeds). docs/game.md lists it.
#pragma once

class GameState {
public:
    GameState() = delete; // a static facility

    // Puts that state back as a fresh process has it: panels destroyed (their listeners and
    // timers with them), message listeners and scheduler entries dropped, tables unloaded, the
    // run's skills and the tried item cleared, the panels' shared fields and the seeds reset,
    // time scale 1. Tests call it between cases, while their engine still lives; the stored
    // values themselves belong to the store the next case opens.
    static void ResetForTests();
};
