// The whole game on the headless host and the real Resources/: a fresh store, a scripted host
// with the answers a test gives, seeded draws. A test boots it, launches a level and plays it
// through `run` and `UI/ScreenFlow`, as squadrun-sim does. At the end the log must hold no
// error the test did not ask for: a missing asset or panel cannot hide behind a green result.
#pragma once

#include "Level/LevelRun.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Host/ScriptedHost.h"
#include "Shell/GameState.h"
#include "Shell/GameTypes.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class GameRunFixture : public ::testing::Test {
protected:
    using Answers = std::initializer_list<std::pair<const char*, const char*>>;

    // Installs a host answering `answers`, seeds the draws and starts the app (scene "Main").
    void Boot(uint32_t seed, Answers answers = {}) {
        auto host = std::make_unique<ScriptedHost>();
        for (const auto& [call, answer] : answers)
            host->SetAnswer(call, answer);
        HostSdk::Install(std::move(host));
        LevelRun::Seed(seed);
        HeadlessApp::Options options;
        options.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(options);
        RegisterGameTypes();
        run = std::make_unique<LevelRun>(*app);
    }
    // Launches `level` and waits at most `frames` for it to be ready; false when it is not.
    [[nodiscard]] bool Launch(int level, int frames = 60 * 60) {
        return run->Launch(level) && run->WaitReady(frames);
    }
    void TearDown() override {
        EXPECT_EQ(log.UnexpectedErrors(), "");
        GameState::ResetForTests(); // while the engine still lives
        run.reset();
        app.reset();
        HostSdk::Install(nullptr);
    }
    static bool Showing(const char* panel) { return UIManager::Instance().IsTheUIShowing(panel); }

    LogCapture log;
    TempDir store;
    std::unique_ptr<HeadlessApp> app;
    std::unique_ptr<LevelRun> run;
};
