// Loading raw resource files by resource path. Higher-level loads (templates, scenes,
// tables) build on these. Failures are logged with the path and return false/empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ResourceFiles {
public:
    [[nodiscard]] static bool LoadBytes(std::string_view path, std::vector<uint8_t>& out,
                                        std::string_view extensionHint = {});
    [[nodiscard]] static bool LoadText(std::string_view path, std::string& out,
                                       std::string_view extensionHint = {});
    [[nodiscard]] static bool Exists(std::string_view path, std::string_view extensionHint = {});
    // The bytes of `file`, a file ResourcePath::Find already found for `path` (named in errors).
    [[nodiscard]] static bool LoadFoundBytes(const std::string& file, std::string_view path,
                                             std::vector<uint8_t>& out);
    // Up to `count` bytes of the found `file` from `offset` (fewer past its end) and the file's
    // size: headers are read without the rest of a large file.
    [[nodiscard]] static bool LoadFoundPart(const std::string& file, std::string_view path, uint64_t offset,
                                            size_t count, std::vector<uint8_t>& out, uint64_t& fileSize);
    // Largest file the loaders accept; a larger one is refused as damaged.
    static constexpr std::size_t kMaxFileSize = 256u << 20;
};
