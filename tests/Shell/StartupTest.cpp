#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Host/HostSdk.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Shell/FixedSceneIndex.h"
#include "Shell/GameState.h"
#include "Shell/Main.h"
#include "Shell/MonoSingleton.h"
#include "Shell/Scheduler.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
class Probe : public MonoSingleton<Probe> {};

// A headless app on a store in a temporary folder and a scripted host.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedHost>();
        host = owned.get();
        previousHost = HostSdk::Install(std::move(owned));
        HeadlessApp::Options o;
        o.storeDirectory = dir.path();
        app = std::make_unique<HeadlessApp>(o);
    }
    void TearDown() override {
        GameState::ResetForTests(); // while the engine still lives
        app.reset();
        HostSdk::Install(std::move(previousHost));
    }
    // What a fresh process would read from disk.
    int32_t OnDisk(const char* key) {
        KeyValueStore fresh(dir.path());
        fresh.Load();
        return fresh.GetInt(key, -1);
    }
    GameObject* MakeMain() {
        GameObject* go = GameObject::Create("Main");
        go->AddComponent<Main>();
        return go;
    }

    TempDir dir;
    ScriptedHost* host = nullptr;
    std::unique_ptr<HostSdk> previousHost;
    std::unique_ptr<HeadlessApp> app;
};
} // namespace

TEST_F(StartupTest, ComponentSingletonIsFoundOrCreatedUnderMain) {
    EXPECT_EQ(Probe::Instance(), nullptr); // neither an instance nor a "Main" object
    GameObject* main = MakeMain();
    Probe* p = Probe::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform()->parent(), main->transform());
    EXPECT_EQ(p->gameObject()->name, "Probe");
    // A second component of the class neither replaces the first nor is destroyed.
    GameObject* other = GameObject::Create("Other");
    Probe* second = other->AddComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), p);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_EQ(Main::Instance(), main->GetComponent<Main>());
}

TEST_F(StartupTest, BackKeyRunsTheSchedulerStepThenSavesThenExits) {
    MakeMain();
    app->RunFrame(); // Start: host initialised
    EXPECT_EQ(host->CountCalls("Initialize"), 1);
    PlayerPrefs::SetInt("probe", 7);
    struct Witness {
        bool ranBeforeExit = false;
        ScriptedHost* host;
        void Step() { ranBeforeExit = host->CountCalls("exit") == 0; }
    } witness{false, host};
    // The scheduler is process-wide; register a one-shot frame entry for the back-key frame.
    Scheduler::Instance().AddFrame(1, false, OnScheduler::Bind<&Witness::Step>(&witness));
    int32_t storedAtExit = -2;
    host->OnCall("exit", [&](const ScriptedHost::CallRecord&) { storedAtExit = OnDisk("probe"); });
    app->ScriptKey(app->frame(), KeyCode::Escape);
    app->RunFrame();
    EXPECT_TRUE(witness.ranBeforeExit);
    EXPECT_EQ(host->CountCalls("exit"), 1);
    EXPECT_EQ(storedAtExit, 7); // saved before the host could end the process
}

TEST_F(StartupTest, PauseResumeAndQuitEachSaveTheStore) {
    MakeMain();
    app->RunFrame();
    struct Step {
        const char* key;
        std::function<void()> event;
    } steps[] = {
        {"paused", [&] { app->Pause(true); }},
        {"resumed", [&] { app->Pause(false); }},
        {"quit", [&] { app->Quit(); }},
    };
    for (auto& s : steps) {
        PlayerPrefs::SetInt(s.key, 1);
        EXPECT_EQ(OnDisk(s.key), -1) << s.key; // not yet: the debounce has not elapsed
        s.event();
        EXPECT_EQ(OnDisk(s.key), 1) << s.key;
    }
}

TEST_F(StartupTest, DebouncedSaveReachesDiskWithinASecond) {
    PlayerPrefs::SetInt("late", 3);
    app->RunFrames(30);
    EXPECT_EQ(OnDisk("late"), -1);
    app->RunFrames(45);
    EXPECT_FALSE(PlayerPrefs::Store().IsDirty()) << "handed to the writer within a second";
    PlayerPrefs::Store().Flush(); // the writer thread finishes on its own time
    EXPECT_EQ(OnDisk("late"), 3);
}

TEST_F(StartupTest, FixedSceneIndexSurvivesSceneLoads) {
    GameObject* go = GameObject::Create("Fixed");
    go->AddComponent<FixedSceneIndex>();
    app->engine().ReplaceActiveScene("Next");
    app->RunFrame();
    EXPECT_NE(GameObject::Find("/Fixed"), nullptr);
}
