// Whole-file replacement that survives a crash at any moment: readers see either the old
// file or the new one, never a mix; the replaced file can be kept as the previous
// generation. Also bounded reads that refuse what is not a regular file, and setting a
// damaged file aside. POSIX only. Nothing here logs: the store's writer thread calls it, so
// failures come back as text for the main thread to log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AtomicFile {
public:
    // Writes `size` bytes to `tempPath` (same folder as `path`) and fsyncs it. When
    // `previousPath` is given and `path` exists, `path` is first hard-linked (through
    // "<previousPath>.tmp" and a rename) as `previousPath`, so the replaced generation stays
    // whole beside the new one. Then renames `tempPath` over `path` and fsyncs the folder.
    // Returns false with the reason in `error` on failure (`path` is then untouched); a
    // success may still leave a warning in `error` (the previous generation was not kept,
    // or the folder could not be synced).
    [[nodiscard]] static bool Replace(const std::string& path, const std::string& tempPath,
                                      const std::string& previousPath, const uint8_t* data, size_t size,
                                      std::string& error);

    enum class ReadResult { Ok, Missing, NotRegular, TooLarge, Failed };
    // Reads a whole regular file of at most `maxBytes` into `out`. A FIFO, device, folder or
    // socket is refused without reading from it (a FIFO never blocks the caller); so is a
    // larger file. `error` says what went wrong for anything but Ok and Missing.
    [[nodiscard]] static ReadResult ReadAll(const std::string& path, size_t maxBytes,
                                            std::vector<uint8_t>& out, std::string& error);

    // Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (plus "-N" if taken), never
    // overwriting anything. Returns the new name, or empty (reason in `error`) if it failed.
    [[nodiscard]] static std::string SetAside(const std::string& path, std::string& error);

    // Creates the folder and its parents if missing; false with the reason in `error`.
    [[nodiscard]] static bool EnsureDirectory(const std::string& directory, std::string& error);
};
