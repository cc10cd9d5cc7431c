// A headless engine with a temporary resource root the test writes JSON files into. Loaded
// templates and layer names are dropped on both sides of the test, and the roots it found
// come back when it ends.
#pragma once

#include "Platform/Resources/Layers.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

class ResourceRootFixture : public EngineFixture {
protected:
    // `laterRoots` are searched after the temporary one (a file there hides theirs).
    explicit ResourceRootFixture(std::vector<std::string> laterRoots = {})
        : _laterRoots(std::move(laterRoots)) {}

    void SetUp() override {
        EngineFixture::SetUp();
        _oldRoots = ResourcePath::Roots();
        std::vector<std::string> roots = {dir.path()};
        roots.insert(roots.end(), _laterRoots.begin(), _laterRoots.end());
        ResourcePath::SetRoots(roots);
        Resources::UnloadAll();
        Layers::Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Resources::UnloadAll();
        Layers::Reset();
        ResourcePath::SetRoots(_oldRoots);
    }

    // Writes `text` to the resource `path` (".json" added) and makes it visible.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(dir.path()) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        ResourcePath::Rescan();
    }

    TempDir dir;

private:
    std::vector<std::string> _laterRoots;
    std::vector<std::string> _oldRoots;
};
