// Runs `squadrun-sim script` on a script text, as designers and QA run it: the program of this
// build, a store folder that outlives single runs (several runs are several launches), and
// the printed dump lines, the exit code and the log kept for checks.
#pragma once

#include <string>
#include <vector>

struct ScreenScriptResult {
    int exitCode = -1;
    std::vector<std::string> dumps; // one JSON line per dump step
    std::string log;                // everything the run wrote to stderr
};

// `script` is written to a file in the folder that holds `storeDirectory` (give a subfolder
// of a TempDir, such as dir.File("store")) and run with --store `storeDirectory`.
ScreenScriptResult RunScreenScript(const std::string& script, const std::string& storeDirectory);

// The raw JSON text of `key`'s value in a dump line ("[1,2]", "null", "{...}", "\"x\"", "12"),
// or "(none)" when the key is absent. Enough for flat checks without a JSON reader in tests.
std::string DumpValue(const std::string& dump, const std::string& key);
