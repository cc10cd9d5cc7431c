#include "Platform/Resources/ResourcePath.h"

#include "Platform/Core/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {
// Heterogeneous lookups: a path asked as a view finds its entry without building a string.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Index {
    std::vector<std::string> roots;
    bool built = false;
    // Full file paths; a deque never moves its strings, so the keys below can view them.
    std::deque<std::string> paths;
    // "Prefabs/Role/Player" and "Prefabs/Role/Player.json" -> file path, first root wins.
    std::unordered_map<std::string_view, const std::string*, ViewHash, std::equal_to<>> files;
};
Index& TheIndex() {
    static Index index;
    return index;
}

void Add(Index& idx, const std::string& full, size_t relStart) {
    const std::string_view rel = std::string_view(full).substr(relStart);
    idx.files.emplace(rel, &full);
    auto dot = rel.find_last_of('.');
    auto slash = rel.find_last_of('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        idx.files.emplace(rel.substr(0, dot), &full);
}

// Files below the open directory `dir` (its path `prefix`, ending in '/'), in the order the
// directory lists them. Links are not followed, so a resource can never resolve outside its root.
void Walk(Index& idx, int dir, std::string& prefix, size_t relStart) {
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return;
    }
    while (const dirent* e = ::readdir(listing)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        if (type == DT_UNKNOWN) { // file systems that do not say: ask without following links
            struct stat st {};
            if (::fstatat(::dirfd(listing), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
        }
        if (type == DT_REG) {
            Add(idx, idx.paths.emplace_back(prefix + e->d_name), relStart);
        } else if (type == DT_DIR) {
            const int sub =
                ::openat(::dirfd(listing), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) continue;
            const size_t at = prefix.size();
            prefix.append(name).push_back('/');
            Walk(idx, sub, prefix, relStart);
            prefix.resize(at);
        }
    }
    ::closedir(listing);
}

void Build(Index& idx) {
    idx.files.clear();
    idx.paths.clear();
    for (const auto& root : idx.roots) {
        std::error_code ec;
        const fs::path rootPath = fs::weakly_canonical(root, ec);
        if (ec) continue;
        // File paths are the root's followed by the resource path: cutting the prefix gives it
        // back without resolving each file again.
        std::string prefix = rootPath.generic_string();
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        const int dir = ::open(prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) Walk(idx, dir, prefix, prefix.size());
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
    if (!extensionHint.empty()) {
        std::string key;
        key.reserve(path.size() + extensionHint.size());
        key.append(path).append(extensionHint);
        auto it = idx.files.find(std::string_view(key));
        if (it != idx.files.end()) return *it->second;
    }
    auto it = idx.files.find(path);
    return it == idx.files.end() ? std::string() : *it->second;
}

std::string ResourcePath::Resolve(std::string_view path, std::string_view extensionHint) {
    if (!IsValid(path)) return Find(path, extensionHint); // logs the refusal
    std::string found = Find(path, extensionHint);
    if (found.empty())
        Log::Errorf("[Resources] resource \"%.*s\" not found", static_cast<int>(path.size()), path.data());
    return found;
}
