#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourcePath.h"

#include <cstdio>

namespace {
bool ReadFile(const std::string& file, std::string_view path, auto& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        Log::Errorf("[Resources] cannot open \"%.*s\" (%s)", static_cast<int>(path.size()), path.data(),
                    file.c_str());
        return false;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (size < 0 || static_cast<unsigned long>(size) > ResourceFiles::kMaxFileSize) {
        std::fclose(f);
        Log::Errorf("[Resources] \"%.*s\" has an unreadable or too large size", static_cast<int>(path.size()),
                    path.data());
        return false;
    }
    out.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? std::fread(out.data(), 1, out.size(), f) : 0;
    std::fclose(f);
    if (got != out.size()) {
        Log::Errorf("[Resources] short read of \"%.*s\"", static_cast<int>(path.size()), path.data());
        out.clear();
        return false;
    }
    return true;
}
} // namespace

bool ResourceFiles::LoadBytes(std::string_view path, std::vector<uint8_t>& out, std::string_view hint) {
    out.clear();
    std::string file = ResourcePath::Resolve(path, hint);
    return !file.empty() && ReadFile(file, path, out);
}

bool ResourceFiles::LoadText(std::string_view path, std::string& out, std::string_view hint) {
    out.clear();
    std::string file = ResourcePath::Resolve(path, hint);
    return !file.empty() && ReadFile(file, path, out);
}

bool ResourceFiles::Exists(std::string_view path, std::string_view hint) {
    return ResourcePath::IsValid(path) && !ResourcePath::Find(path, hint).empty();
}
