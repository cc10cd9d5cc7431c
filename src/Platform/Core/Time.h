// The frame clock. The engine writes it once per frame (and per fixed step); everyone reads.
#pragma once

#include <cstdint>

struct Time {
    static inline float deltaTime = 0;         // scaled seconds of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0; // real seconds of this frame
    static inline float time = 0;              // scaled seconds since start-up
    static inline float unscaledTime = 0;      // real seconds since start-up, per frame
    static inline float fixedDeltaTime = 0.02f;         // seconds per physics step
    static inline float fixedTime = 0;                  // scaled time of the last fixed step
    static inline float timeScale = 1;                  // 0 freezes scaled time, physics and scaled routines
    static inline float maximumDeltaTime = 1.0f / 3.0f; // scaled frame time is capped here
    static inline int maximumFixedSteps = 8;            // fixed steps per frame at most
    static inline int frameCount = 0;
    static inline double realtimeSinceStartup = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        maximumDeltaTime = 1.0f / 3.0f;
        maximumFixedSteps = 8;
        frameCount = 0;
        realtimeSinceStartup = 0;
        inFixedTimeStep = false;
    }
};

struct Application {
    static inline int targetFrameRate = -1; // frames per second the host aims for; -1 = host default
    static inline bool isPlaying = true;
    static inline bool quitRequested = false;
    static void Quit() { quitRequested = true; }
};
