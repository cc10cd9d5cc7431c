// Fuzzes the JSON assets (and reads each text with both JSON readers, which must agree):
// arbitrary text as a template (loaded, built and destroyed), as a scene (loaded over the current
// one) and as a balance asset (read into the level config and held to its bounds, then looked
// up). The first byte picks which. The files go to a temporary resource root; the engine and the
// field registry live for the whole run.
#include "Balance/BalanceLimits.h"
#include "Balance/ScriptConfigManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/CoreTypes.h"
#include "Platform/Resources/DataAsset.h"
#include "Platform/Resources/JsonReader.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/SceneManager.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string g_root;
std::unique_ptr<Engine> g_engine;

void Put(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream(g_root + "/" + file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel, std::string_view) {});
    char pattern[] = "/tmp/squadrun-fuzz-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    g_root = pattern;
    for (const char* sub : {"/Prefabs", "/Scenes", "/Config"})
        ::mkdir((g_root + sub).c_str(), 0755);
    g_engine = std::make_unique<Engine>();
    RegisterCoreTypes();
    ScriptConfigManager::RegisterTypes();
    ResourcePath::SetRoots({g_root});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    // The game's JSON reader must read every text as the library does.
    if (!JsonReader::Difference(std::string_view(reinterpret_cast<const char*>(data), size)).empty())
        std::abort();
    Resources::UnloadAll(); // every input is read afresh, not served from the cache
    if (kind == 0) {
        Put("Prefabs/F.json", data, size);
        ResourcePath::Rescan();
        if (const Template* t = Resources::LoadTemplate("Prefabs/F")) {
            if (GameObject* go = Resources::Instantiate(t)) Object::Destroy(go);
        }
    } else if (kind == 1) {
        Put("Scenes/F.json", data, size);
        ResourcePath::Rescan();
        (void)SceneManager::LoadScene("F");
    } else {
        Put("Config/F.json", data, size);
        ResourcePath::Rescan();
        ScriptConfigManager m;
        (void)DataAsset::Load("Config/F", m.LevelConfig);
        (void)DataAsset::Load("Config/F", m.BossGeneratorRandomConfig);
        (void)DataAsset::Load("Config/F", m.TargetRoleDataConfig);
        BalanceLimits::Apply(m);
        if (!m.LevelConfig.mLevelsInfo.empty() && !m.LevelConfig.mLevelDifficultyInfo.empty())
            for (int level : {1, 7, 11, 100000}) {
                (void)m.LevelConfig.GetLevelLength(level);
                (void)m.LevelConfig.GetDifficultType(level);
            }
        if (!m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo.empty())
            (void)m.BossGeneratorRandomConfig.GetRatio(false);
        (void)m.TargetRoleDataConfig.GetDataByLevelID(3);
    }
    g_engine->Frame(1.0f / 60.0f); // destroyed objects are removed at the end of a frame
    return 0;
}
