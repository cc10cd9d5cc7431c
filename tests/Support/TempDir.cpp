/*
 * Ties a uniquely named folder on disk to an object's lifetime.
 */
#include "Support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "squadrun-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::vector<std::string> TempDir::List() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(_path, ec))
        names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
