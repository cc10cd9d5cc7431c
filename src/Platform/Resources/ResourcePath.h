// Checks and resolves resource paths. A resource path names a file below one of the
// resource roots, with or without its extension ("Prefabs/Role/Player", "Config/ShopData").
// Absolute paths, ".." parts, empty parts and escapes through links are refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ResourcePath {
public:
    // True when `path` is a well-formed relative resource path; else logs nothing and returns false.
    [[nodiscard]] static bool IsValid(std::string_view path);

    // Resource roots, searched in order (the build's generated assets first, then the sources).
    static void SetRoots(std::vector<std::string> roots);
    [[nodiscard]] static const std::vector<std::string>& Roots();

    // Full file path for a resource path, or empty (with a logged error naming the path) when
    // the path is invalid or no file matches. `extensionHint` (".json", ".bytes") is tried first.
    [[nodiscard]] static std::string Resolve(std::string_view path, std::string_view extensionHint = {});
    // As Resolve, without logging when the file does not exist (invalid paths still log).
    [[nodiscard]] static std::string Find(std::string_view path, std::string_view extensionHint = {});
    // Drops the cached file index (after tools write new files at run time).
    static void Rescan();
};
