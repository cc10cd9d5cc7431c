// A headless engine for one test: frames advance a fixed 1/60 s.
#pragma once

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"

#include <gtest/gtest.h>

#include <memory>

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<Engine>(); }
    void TearDown() override { engine.reset(); }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            engine->Frame(dt);
    }
    // Steps until `seconds` of real time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }

    std::unique_ptr<Engine> engine;
};
