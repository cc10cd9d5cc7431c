// squadrun-sim: the headless game for tests, bots and balance runs. Each subcommand lives in
// its own file (Commands.h); this file only dispatches by name.
#include "Commands.h"

#include <cstdio>
#include <cstring>

namespace {
struct Command {
    const char* name;
    int (*entry)(int, char**);
};

constexpr Command kCommands[] = {
    {"run", RunCommand},       {"script", ScriptCommand}, {"replay", ReplayCommand},
    {"career", CareerCommand}, {"report", ReportCommand}, {"layout", LayoutCommand},
    {"soak", SoakCommand},
};

int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim COMMAND ...; commands:");
    for (const Command& c : kCommands)
        std::fprintf(stderr, " %s", c.name);
    std::fprintf(stderr, "\n");
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.name) == 0) return c.entry(argc, argv);
    return Usage();
}
