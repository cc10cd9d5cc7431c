// Table loading: every table asset from disk through the real loader (resource lookup, file
// read, NRBF parse, record mapping, fix-ups), against only reading the same files' bytes
// into memory, in the same run. ratio = loader time / read time.
#include "Config/ConfigManger.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Resources/ResourcePath.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// The built tables sit in <build>/Resources; the program runs from <build>/bin.
std::string BuildResources() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Resources") : (exe.parent_path().parent_path() / "Resources").string();
}

void BM_Tables_Load(benchmark::State& state) {
    ResourcePath::SetRoots({BuildResources()});
    const char* tables[] = {"ConstStringData", "TestConfigData", "DefaultModelData", "PeopleData",
                            "ShopData",        "SkillData",      "StartRewardData"};
    ConfigManger& cm = ConfigManger::Instance();
    std::vector<uint8_t> bytes;
    size_t totalBytes = 0;
    for (const char* t : tables) {
        if (!ResourceFiles::LoadBytes(std::string("Config/") + t, bytes, ".bytes")) {
            state.SkipWithError("table assets are not built");
            return;
        }
        totalBytes += bytes.size();
    }
    double ours = 0, base = 0;
    for (auto _ : state) {
        cm.Clear();
        auto t0 = Clock::now();
        cm.LoadConfig();
        auto t1 = Clock::now();
        for (const char* t : tables) {
            bool ok = ResourceFiles::LoadBytes(std::string("Config/") + t, bytes, ".bytes");
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(bytes.data());
        }
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
    }
    if (cm.GetDataList<Config::ShopData>() == nullptr) state.SkipWithError("the shop table did not load");
    cm.Clear();
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["load_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["read_us"] = base / static_cast<double>(state.iterations()) * 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * totalBytes));
}
BENCHMARK(BM_Tables_Load)->Unit(benchmark::kMicrosecond);
} // namespace
