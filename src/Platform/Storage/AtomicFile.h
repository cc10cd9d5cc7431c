// Whole-file replacement that survives a crash at any moment: readers see either the old
// file or the new one, never a mix. Also setting a damaged file aside under a new name.
// POSIX only; no engine dependencies beyond the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AtomicFile {
public:
    // Writes `size` bytes to `tempPath` (same folder as `path`), fsyncs it, renames it over
    // `path` and fsyncs the folder. Logs and returns false on any failure; `path` is then
    // untouched.
    [[nodiscard]] static bool Replace(const std::string& path, const std::string& tempPath,
                                      const uint8_t* data, size_t size);

    // Reads a whole file. Returns false when it does not exist (errnoOut = ENOENT) or cannot be read.
    [[nodiscard]] static bool ReadAll(const std::string& path, std::vector<uint8_t>& out, int& errnoOut);

    // Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (plus "-N" if taken), never
    // overwriting anything. Returns the new name, or empty if the rename failed.
    [[nodiscard]] static std::string SetAside(const std::string& path);

    // Creates the folder and its parents if missing.
    [[nodiscard]] static bool EnsureDirectory(const std::string& directory);
};
