#include "Platform/Resources/ResourcePath.h"

#include "Platform/Core/Log.h"

#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {
struct Index {
    std::vector<std::string> roots;
    bool built = false;
    // "Prefabs/Role/Player" and "Prefabs/Role/Player.json" -> file path, first root wins.
    std::unordered_map<std::string, std::string> files;
};
Index& TheIndex() {
    static Index index;
    return index;
}

void Build(Index& idx) {
    idx.files.clear();
    for (const auto& root : idx.roots) {
        std::error_code ec;
        fs::path rootPath = fs::weakly_canonical(root, ec);
        if (ec || !fs::is_directory(rootPath, ec)) continue;
        // Every entry's path starts with the root's: cutting that prefix gives the resource path
        // without resolving each file again (that cost a dozen system calls per file).
        std::string prefix = rootPath.generic_string();
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        // Links are not followed: a resource can never resolve outside its root.
        for (auto it = fs::recursive_directory_iterator(rootPath, fs::directory_options::none, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
            std::string full = it->path().generic_string();
            if (full.size() <= prefix.size() || full.compare(0, prefix.size(), prefix) != 0) continue;
            std::string rel = full.substr(prefix.size());
            auto dot = rel.find_last_of('.');
            auto slash = rel.find_last_of('/');
            if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                idx.files.emplace(rel.substr(0, dot), full);
            idx.files.emplace(std::move(rel), std::move(full));
        }
    }
    idx.built = true;
}
} // namespace

bool ResourcePath::IsValid(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    if (path.size() > 1 && path[1] == ':') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

void ResourcePath::SetRoots(std::vector<std::string> roots) {
    auto& idx = TheIndex();
    idx.roots = std::move(roots);
    idx.built = false;
}

const std::vector<std::string>& ResourcePath::Roots() {
    return TheIndex().roots;
}

void ResourcePath::Rescan() {
    TheIndex().built = false;
}

std::string ResourcePath::Find(std::string_view path, std::string_view extensionHint) {
    if (!IsValid(path)) {
        Log::Errorf("[Resources] refused resource path \"%.*s\": it must be relative, without \"..\"",
                    static_cast<int>(path.size()), path.data());
        return {};
    }
    auto& idx = TheIndex();
    if (!idx.built) Build(idx);
    std::string key(path);
    if (!extensionHint.empty()) {
        auto it = idx.files.find(key + std::string(extensionHint));
        if (it != idx.files.end()) return it->second;
    }
    auto it = idx.files.find(key);
    return it == idx.files.end() ? std::string() : it->second;
}

std::string ResourcePath::Resolve(std::string_view path, std::string_view extensionHint) {
    if (!IsValid(path)) return Find(path, extensionHint); // logs the refusal
    std::string found = Find(path, extensionHint);
    if (found.empty())
        Log::Errorf("[Resources] resource \"%.*s\" not found", static_cast<int>(path.size()), path.data());
    return found;
}
