// squadrun-sim script FILE --store DIR: one launch of the game driven by a screen script (see
// ScreenScript.h and docs/levels.md). The game runs on a scratch copy of the store, which goes
// back to DIR only when every step ran, so a failing script leaves DIR as it was. Exit status:
// 0 when every step ran, 2 for a bad script or a step that could not run, 1 when the store
// folder is held by another process or cannot be read or written.
#include "Commands.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/StoreLock.h"
#include "ScreenScript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim script FILE --store DIR\n");
    return 2;
}

bool CopyFiles(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return error = "cannot create " + to.string() + ": " + ec.message(), false;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        // The lock file stays with the folder it guards.
        if (!e.is_regular_file() || e.path().filename().string().ends_with(KeyValueStore::kLockSuffix))
            continue;
        // Each file lands whole: written beside its place, then renamed over it.
        const fs::path target = to / e.path().filename();
        const fs::path temp = to / (e.path().filename().string() + ".script-tmp");
        fs::copy_file(e.path(), temp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(temp, target, ec);
        if (ec) return error = "cannot write " + target.string() + ": " + ec.message(), false;
    }
    if (ec) return error = "cannot read " + from.string() + ": " + ec.message(), false;
    return true;
}
} // namespace

int ScriptCommand(int argc, char** argv) {
    std::string file, store;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--store" && i + 1 < argc)
            store = argv[++i];
        else if (file.empty() && !a.starts_with("--"))
            file = a;
        else
            return Usage();
    }
    if (file.empty() || store.empty()) return Usage();

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "squadrun-sim: cannot read script %s\n", file.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto steps = ParseScreenScript(text.str(), error);
    if (!steps) {
        std::fprintf(stderr, "squadrun-sim: error: %s: %s\n", file.c_str(), error.c_str());
        return 2;
    }

    // The folder is this process's while the script runs, as it is for a running game.
    std::error_code ec;
    fs::create_directories(store, ec);
    StoreLock lock;
    if (ec || !lock.Acquire((fs::path(store) / (std::string(KeyValueStore::kFileName) +
                                                std::string(KeyValueStore::kLockSuffix)))
                                .string(),
                            error)) {
        std::fprintf(stderr, "squadrun-sim: %s\n", ec ? ec.message().c_str() : error.c_str());
        return 1;
    }
    char pattern[] = "/tmp/squadrun-script.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::fprintf(stderr, "squadrun-sim: cannot make a scratch folder\n");
        return 1;
    }
    const fs::path scratch = made;
    int code = 0;
    if (fs::is_directory(store) && !CopyFiles(store, scratch, error)) {
        std::fprintf(stderr, "squadrun-sim: error: %s\n", error.c_str());
        code = 1;
    } else if (!RunScreenScript(*steps, scratch.string(), stdout, error)) {
        std::fprintf(stderr, "squadrun-sim: error: %s: %s; the store was left as it was\n", file.c_str(),
                     error.c_str());
        code = 2;
    } else if (!CopyFiles(scratch, store, error)) {
        std::fprintf(stderr, "squadrun-sim: error: %s\n", error.c_str());
        code = 1;
    }
    fs::remove_all(scratch, ec);
    return code;
}
