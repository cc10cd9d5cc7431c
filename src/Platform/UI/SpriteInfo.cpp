// PNG header reading for sprite sizes.

#include "Platform/UI/SpriteInfo.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Resources/ResourcePath.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Answers a sprite's pixel size from the first 24 bytes of its PNG file. Size looks the path up in
// a shared map and calls Read on a miss; Read finds the file, loads the header and checks it
// before using its numbers. The Entry is stored whether or not that worked, so a failed path is
// not read again until ClearCache.
struct Entry {
    bool ok = false;
    Vector2 size;
};
std::unordered_map<std::string, Entry>& Cache() {
    static std::unordered_map<std::string, Entry> cache;
    return cache;
}

// PNG stores its integers high byte first: 00 00 01 00 reads as 256. The casts come before the
// shifts so that a high first byte is not shifted into the sign bit of an int.
uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

Entry Read(std::string_view path) {
    Entry e;
    const std::string file = ResourcePath::Find(path, ".png");
    if (file.empty()) {
        Log::Errorf("[UI] sprite \"%.*s\" not found; drawing it white", static_cast<int>(path.size()),
                    path.data());
        return e;
    }
    // The size sits in the header: the pixels are not read.
    std::vector<uint8_t> bytes;
    uint64_t fileSize = 0;
    if (!ResourceFiles::LoadFoundPart(file, path, 0, 24, bytes, fileSize))
        return e; // the loader names the file
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first, since the comparisons and the size fields below read up to
    // byte 23.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        Log::Errorf("[UI] sprite \"%.*s\" is not a PNG image (bad header at byte 0)",
                    static_cast<int>(path.size()), path.data());
        return e;
    }
    uint32_t w = BigEndian(bytes.data() + 16), h = BigEndian(bytes.data() + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        Log::Errorf("[UI] sprite \"%.*s\" has an impossible size %ux%u (byte 16)",
                    static_cast<int>(path.size()), path.data(), w, h);
        return e;
    }
    e.ok = true;
    e.size = {static_cast<float>(w), static_cast<float>(h)};
    return e;
}
} // namespace

bool SpriteInfo::Size(std::string_view path, Vector2& size) {
    auto& cache = Cache();
    std::string key(path);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Read(path)).first;
    // On failure the caller's `size` keeps its old value.
    if (it->second.ok) size = it->second.size;
    return it->second.ok;
}

void SpriteInfo::ClearCache() {
    Cache().clear();
}
