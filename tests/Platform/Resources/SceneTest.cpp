// Scenes: replacing the active scene, settings sections for other modules, persistent
// objects, async loads, and files that must leave the right scene behind.
#include "ResourcesFixture.h"

#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/FieldNode.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/SceneManager.h"

#include <filesystem>

namespace {

class SceneTest : public ResourcesTest {
protected:
    // Both registrations outlive a test, and the lambdas added below capture that test's local
    // variables by reference. They are dropped here so that no later load calls them.
    void TearDown() override {
        SceneManager::sceneLoaded.Clear();
        SceneManager::RegisterSettingsHandler("physics", nullptr);
        ResourcesTest::TearDown();
    }
};

// The layer name Bullet is defined in the settings and used by Hero, so settings must be applied
// before objects are built. Guard comes from a prefab and takes a new name.
const char* kLevel = R"({
    "settings": {"layers": {"Bullet": 9}, "physics": {"gravity": -20}},
    "objects": [
        {"name": "Spawn", "position": [0, 0, 5]},
        {"name": "Hero", "layer": "Bullet", "components": [{"type": "Health", "target": "/Spawn"}]},
        {"template": "Prefabs/Unit", "name": "Guard"}]})";

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsPersistentObjects) {
    Write("Prefabs/Unit", R"({"name": "Unit", "components": [{"type": "Health", "hp": 2}]})");
    Write("Scenes/Level", kLevel);
    // Two objects that differ only in the DontDestroyOnLoad mark: one must go, one must stay.
    GameObject* old = GameObject::Create("Old");
    GameObject* keep = GameObject::Create("Keep");
    Object::DontDestroyOnLoad(keep);
    double gravity = 0;
    SceneManager::RegisterSettingsHandler(
        "physics", [&](const FieldNode& n) { gravity = n.Member("gravity").GetDouble(); });
    std::string loaded;
    int awakeAtLoaded = -1;
    // Notes how many components had woken when the event was raised, which the order check below
    // relies on.
    SceneManager::sceneLoaded.Add([&](Scene& s) {
        loaded = s.name;
        awakeAtLoaded = Health::awakeCount;
    });

    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    EXPECT_EQ(loaded, "Level");
    // Hero has one Health and Guard brings another from its prefab.
    EXPECT_EQ(awakeAtLoaded, 2); // raised after the objects woke
    EXPECT_DOUBLE_EQ(gravity, -20);
    EXPECT_EQ(Layers::NameToLayer("Bullet"), 9);
    // Checked before the next Step, straight after the load that destroyed it.
    EXPECT_FALSE(old->IsAlive());
    Step();
    EXPECT_EQ(GameObject::Find("/Keep"), keep);
    // Spawn, Hero and Guard. Keep is still found by name but is not counted among the active
    // scene's roots.
    EXPECT_EQ(engine->activeScene().rootCount(), 3);
    GameObject* hero = GameObject::Find("/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->layer, 9);
    EXPECT_EQ(hero->GetComponent<Health>()->target.Get(), GameObject::Find("/Spawn"));
    EXPECT_EQ(GameObject::Find("/Guard")->GetComponent<Health>()->hp, 2);
}

// Waits on a load from inside a routine and notes the frame and the scene name it sees when it
// goes on.
class SceneLoader : public Component {
public:
    AsyncOperationPtr op;
    int doneFrame = -1;
    std::string sceneAtDone;
    Routine Run() {
        // The lines after this run once the operation is done, not when the routine is started.
        co_await op;
        doneFrame = Time::frameCount;
        sceneAtDone = SceneManager::activeSceneName();
    }
};

TEST_F(SceneTest, AsyncLoadReplacesTheSceneOnALaterFrame) {
    Write("Scenes/Next", R"({"objects": [{"name": "Here"}]})");
    GameObject* holder = GameObject::Create("Holder");
    // The routine runs on this object, so it has to survive the scene change it is waiting for.
    Object::DontDestroyOnLoad(holder);
    auto* loader = holder->AddComponent<SceneLoader>();
    GameObject* old = GameObject::Create("Old");
    int start = Time::frameCount;
    loader->op = SceneManager::LoadSceneAsync("Next");
    loader->StartRoutine(loader->Run());
    EXPECT_TRUE(old->IsAlive()); // nothing changes at the call
    EXPECT_NE(SceneManager::activeSceneName(), "Next");
    Step();
    EXPECT_TRUE(loader->op->isDone);
    // Also rules out the starting value of -1, which would mean the routine never went on.
    EXPECT_GT(loader->doneFrame, start);
    EXPECT_EQ(loader->sceneAtDone, "Next");
    EXPECT_NE(GameObject::Find("/Here"), nullptr);
    EXPECT_EQ(GameObject::Find("/Old"), nullptr);
}

// Every level loads the same scenes: the file is read once, and again only after UnloadAll.
TEST_F(SceneTest, ASceneFileIsReadOnceUntilUnloaded) {
    Write("Scenes/Again", R"({"objects": [{"name": "Here"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Again"));
    // With the file deleted and the index rebuilt, the second load can succeed only from what was
    // kept in memory.
    std::filesystem::remove(std::filesystem::path(dir.path()) / "Scenes/Again.json");
    ResourcePath::Rescan();
    ASSERT_TRUE(SceneManager::LoadScene("Again"));
    Step();
    EXPECT_NE(GameObject::Find("Here"), nullptr);
    // Drops the kept copy, so the next load has to look for the file and fails.
    Resources::UnloadAll();
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Again"));
    EXPECT_TRUE(log.HasError("Scenes/Again")) << log.Dump();
}

TEST_F(SceneTest, BadFilesKeepOrEmptyTheScene) {
    // A Ref gives null once its object is gone, so it can be tested after a scene has been
    // replaced.
    Ref<GameObject> old = GameObject::Create("Old");
    struct Case { // the cases that keep the scene come first, while "Old" is still there
        const char* name;
        const char* text; // nullptr: no file
        bool replaced;
        const char* fragment;
    };
    // Errors in the form of the file are found before the old scene is touched. A bad field value
    // or a reference that finds nothing shows up while objects are being built, when the old scene
    // has already gone.
    const Case cases[] = {
        {"Missing", nullptr, false, "Scenes/Missing"},
        {"NotJson", "{\"objects\": [", false, "not valid JSON"},
        {"BadMember", R"({"objects": [], "extra": 1})", false, "extra"},
        {"BadNode", R"({"objects": [{"name": "A", "kids": []}]})", false, "objects[0].kids"},
        {"BadField",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Health", "hp": 1.5}]}]})",
         true, "Scenes/BadField: B:Health.hp"},
        {"BadReference",
         R"({"objects": [{"name": "B", "components": [{"type": "Health", "target": "/Nobody"}]}]})", true,
         "\"/Nobody\" finds no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) Write(std::string("Scenes/") + c.name, c.text);
        // A case that keeps the scene must also keep its name.
        std::string before = SceneManager::activeSceneName();
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(c.name));
        EXPECT_TRUE(log.HasError(c.fragment)) << log.Dump();
        // Health components that were built before the error was met must not have woken.
        EXPECT_EQ(Health::awakeCount, 0);
        if (c.replaced) {
            EXPECT_EQ(SceneManager::activeSceneName(), c.name);
            Step();
            // In BadField, A is sound and B is not; both must be gone, as a half-built scene is
            // not kept.
            EXPECT_EQ(engine->activeScene().rootCount(), 0);
        } else {
            EXPECT_EQ(SceneManager::activeSceneName(), before);
            EXPECT_NE(old.Get(), nullptr);
        }
    }
    // Covers "Old" as well, which went with the first case that replaced the scene.
    EXPECT_EQ(engine->objectCount(), 0);
}

// A section without a registered handler is reported by its place in the file, and the load still
// succeeds.
TEST_F(SceneTest, SectionsNobodyReadsAreWarnings) {
    Write("Scenes/Plain", R"({"settings": {"render": {"fog": true}}, "objects": []})");
    LogCapture log;
    EXPECT_TRUE(SceneManager::LoadScene("Plain"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"Scenes/Plain", "settings.render"})) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
