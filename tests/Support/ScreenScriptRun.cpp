/*
 * Runs the simulator as a child process through the shell: stdout comes back over a pipe, one dump
 * per line, while stderr goes to a file that is read once the process has ended. Values are then
 * picked out of a dump line by a small scan that tracks strings and brackets rather than by
 * parsing JSON.
 */
#include "Support/ScreenScriptRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

ScreenScriptResult RunScreenScript(const std::string& script, const std::string& storeDirectory) {
    namespace fs = std::filesystem;
    // Numbers the files of each run in this process, so a later run beside the same store does not
    // overwrite an earlier script. The log name must be built after the script name, since only
    // the latter increments: script-1.txt pairs with script-1.log.
    static int counter = 0;
    const fs::path base = fs::path(storeDirectory).parent_path();
    const fs::path file = base / ("script-" + std::to_string(++counter) + ".txt");
    const fs::path err = base / ("script-" + std::to_string(counter) + ".log");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the command starts.
    std::ofstream(file) << script;
    const std::string command = std::string(SR_BINARY_DIR) + "/bin/squadrun-sim script '" + file.string() +
                                "' --store '" + storeDirectory + "' 2>'" + err.string() + "'";
    ScreenScriptResult r;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[8192];
        std::string line;
        while (fgets(buffer, sizeof buffer, p)) {
            // fgets returns at most 8191 characters, so a longer dump arrives in pieces that are
            // joined until the newline.
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                r.dumps.push_back(line);
                line.clear();
            }
        }
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::stringstream log;
    log << std::ifstream(err).rdbuf();
    r.log = log.str();
    return r;
}

std::string DumpValue(const std::string& dump, const std::string& key) {
    // Finds the first match at any depth, so a nested key of the same name that comes earlier
    // wins.
    const std::string quoted = "\"" + key + "\":";
    size_t at = dump.find(quoted);
    if (at == std::string::npos) return "(none)";
    size_t start = at + quoted.size(), i = start;
    // Depth is counted from the value's own start. In {"a":[1,2],"b":3} the value of "a" passes
    // the inner comma at depth 1 and stops at the one after the bracket, giving [1,2].
    int depth = 0;
    bool inString = false;
    for (; i < dump.size(); ++i) {
        const char c = dump[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the enclosing object, so this was its last
            // value.
            if (depth == 0) break;
            --depth;
        } else if (c == ',' && depth == 0)
            break;
    }
    return dump.substr(start, i - start);
}
