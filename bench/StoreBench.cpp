// The main thread's cost of saving a full profile: handing the snapshot to the store's writer
// thread (encode and hand-over) against writing it on the main thread as before (encode,
// write, two fsyncs and the renames), both on the same store in the same run.
#include "Platform/Storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

// What a player's store holds after some weeks: the profile, the sign-in and skin records,
// the roulette list, the switches and a share marker per day played.
void FillProfile(KeyValueStore& store) {
    const char* ints[] = {"key_SceneLevel",
                          "HighScore",
                          "PeopleLv",
                          "IncomeLv",
                          "BigSoldierLv",
                          "FireRateLv",
                          "DamageLv",
                          "UpgradeLvADPeople",
                          "UpgradeLvADIncome",
                          "UpgradeLvADBigSoldier",
                          "UpgradeLvADFireRate",
                          "UpgradeLvADFireDamage",
                          "WeaponID",
                          "NewUnLockWeapon",
                          "Gold",
                          "key_LastGiftOpen",
                          "key_followPellu",
                          "key_OpenBoxCount",
                          "key_BoxBestCount",
                          "ShowRouletteDate",
                          "PermanentBonus",
                          "PlayerRank",
                          "PlayerLossCount",
                          "PrivacyState",
                          "LevelID1",
                          "currentLevelID",
                          "isFirstSpin",
                          "key_soundstate",
                          "key_musicstate",
                          "key_VibatorState",
                          "key_FirstOpenGame"};
    int v = 1;
    for (const char* k : ints)
        store.SetInt(k, v++ * 37);
    store.SetFloat("ShootSpeed", 0.125f);
    store.SetString("OnhookIncome", "2026/12/1 10:15:00");
    store.SetString("key_Signin",
                    R"({"CurSignIn":["2026/12/1","2026/12/2","2026/12/3"],"StartTime":"2026/12/1"})");
    store.SetString("RouletteUIDate", "2026/12/24 20:00:00");
    store.SetString("Roulette_awardList", "0,1,2,3,4,5,6,7");
    std::string skins = R"({"WeaponUnlcok":[101,102,103,104,105],"SkinUnlcok":[201,202,203,204],)"
                        R"("SpecialUnlock":[301],"WeaponEquip":[{"Key":1,"Value":103}],)"
                        R"("SkinEquip":[{"Key":1,"Value":202}],"SpecialEquip":{}})";
    store.SetString("key_skin", skins);
    for (int day = 1; day <= 30; ++day)
        store.SetInt("key_share_data_2026/11/" + std::to_string(day), 1);
}

void BM_Store_SaveMainThread(benchmark::State& state) {
    const std::string folder = (std::filesystem::temp_directory_path() / "squadrun-bench-store").string();
    std::filesystem::remove_all(folder);
    double asyncSeconds = 0, syncSeconds = 0;
    int64_t saves = 0, syncSaves = 0;
    {
        KeyValueStore store(folder);
        FillProfile(store);
        store.Save();
        int gold = 0;
        for (auto _ : state) {
            // One change, as a run makes between two debounced saves.
            store.SetInt("Gold", ++gold);
            const auto t0 = Clock::now();
            store.SaveAsync();
            asyncSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++saves;
            // Untimed: the writer finishes, so every hand-over finds it idle, as in play.
            state.PauseTiming();
            store.Flush();
            // The baseline on the same store: the whole save on the main thread, now and then
            // (it costs milliseconds).
            if (saves % 8 == 1) {
                store.SetInt("Gold", ++gold);
                const auto s0 = Clock::now();
                store.Save();
                syncSeconds += std::chrono::duration<double>(Clock::now() - s0).count();
                ++syncSaves;
            }
            state.ResumeTiming();
        }
    }
    std::filesystem::remove_all(folder);
    if (saves == 0 || syncSaves == 0) return;
    const double mainUs = asyncSeconds / static_cast<double>(saves) * 1e6;
    const double syncUs = syncSeconds / static_cast<double>(syncSaves) * 1e6;
    state.counters["main_us"] = mainUs;
    state.counters["sync_us"] = syncUs;
    state.counters["ratio"] = syncUs > 0 ? mainUs / syncUs : 0;
}
BENCHMARK(BM_Store_SaveMainThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
