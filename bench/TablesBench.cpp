// Table loading: every table asset from disk through the real loader (resource lookup, file
// read, NRBF parse, record mapping, fix-ups), against a plain open/read/close of the same files
// into one reused buffer, in the same run. ratio = loader time / read time (goal: at most 3).
#include "AllocCounter.h"

#include "Config/ConfigLoadTool.h"
#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Platform/Resources/ResourcePath.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    // The baseline reads files already found: the lookup is the loader's own cost.
    std::vector<std::string> files;
    size_t totalBytes = 0;
    for (const char* t : tables) {
        std::string file = ResourcePath::Find(std::string("Config/") + t, ".bytes");
        std::error_code ec;
        const auto size = file.empty() ? 0 : std::filesystem::file_size(file, ec);
        if (file.empty() || ec) {
            state.SkipWithError("table assets are not built");
            return;
        }
        totalBytes += size;
        files.push_back(std::move(file));
    }
    std::vector<char> bytes(1 << 16);
    auto readPlain = [&](const std::string& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0;
        const auto size = static_cast<size_t>(st.st_size);
        if (ok && bytes.size() < size) bytes.resize(size);
        size_t got = 0;
        while (ok && got < size) {
            const ssize_t n = ::read(fd, bytes.data() + got, size - got);
            ok = n > 0;
            got += ok ? static_cast<size_t>(n) : 0;
        }
        ::close(fd);
        return ok;
    };
    double ours = 0, base = 0;
    for (auto _ : state) {
        cm.Clear();
        auto t0 = Clock::now();
        cm.LoadConfig();
        auto t1 = Clock::now();
        for (const std::string& file : files) {
            bool ok = readPlain(file);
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

// One table's bytes, already in memory, to its records in their container: the reader, the
// checks and the mapping onto ShopData, as the loader does them. The .NET formatter's time for
// the same files (tools/nrbf-fixtures, `make-fixtures.sh time`) is in docs/formats.md.
void BM_Nrbf_Read(benchmark::State& state) {
    const std::string path = std::string(SR_SOURCE_DIR) + "/tests/fixtures/nrbf/ShopData_" +
                             std::to_string(state.range(0)) + ".bytes";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        state.SkipWithError("the fixture is missing");
        return;
    }
    size_t records = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        AllocCounter::Scope scope;
        TableAsset asset;
        Config::ShopDataConfig table;
        if (!asset.Load(bytes, "ShopData") || !ConfigLoadTool::Fill(asset, table)) {
            state.SkipWithError("the fixture did not load");
            return;
        }
        records = table.GetDataList().size();
        benchmark::DoNotOptimize(records);
        allocs += scope.Allocations();
    }
    state.counters["allocs_per_read"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["records"] = static_cast<double>(records);
    state.counters["us_per_read"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Nrbf_Read)->Arg(1)->Arg(8)->Arg(500)->Unit(benchmark::kMicrosecond);
} // namespace
