// A fresh folder under the system temp folder for one test, removed with everything in it
// when the object goes away.
#pragma once

#include <string>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete; // owns the folder on disk
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return _path; }
    // `name` inside the folder.
    [[nodiscard]] std::string File(const std::string& name) const { return _path + "/" + name; }
    // Names of the entries in the folder, sorted.
    [[nodiscard]] std::vector<std::string> List() const;

private:
    std::string _path;
};
