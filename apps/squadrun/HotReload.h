// The window's hot reload of the tables and the balance: on request (F5) or when a file under
// data/tables/ or a resource root's Config/ changes, the CSV tables are compiled by tablec's
// own code into the build's table assets and every table and balance asset is loaded again.
// Bad data is logged with its file (and line) and the data in use stays. The running level
// keeps what it drew; the next level load uses the new numbers. Main thread, between frames.
#pragma once

#include <filesystem>
#include <map>
#include <string>

class HotReload {
public:
    // `tableSources` is the folder of the CSV tables (the source tree's data/tables by default).
    explicit HotReload(std::filesystem::path tableSources = {});

    // Notes the files as they are now; call once the resource roots are set.
    void Start();
    // Checks the files every half second of frames and reloads when one changed.
    void Poll();
    // Compiles and reloads now; `why` goes into the log line. True when everything reloaded.
    bool Reload(const char* why);

private:
    [[nodiscard]] std::map<std::string, std::filesystem::file_time_type> Snapshot() const;

    std::filesystem::path _tableSources; // data/tables
    std::filesystem::path _tableAssets;  // where the build puts the compiled tables
    std::map<std::string, std::filesystem::file_time_type> _seen;
    int _frames = 0;
    bool _started = false;
};
