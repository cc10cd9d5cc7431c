// Reading of the packer's index: "page PATH W H" starts a page, "sprite NAME X Y W H" and
// "white X Y W H" place pictures on it in page pixels, origin top-left.

#include "Platform/UI/SpriteAtlas.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"

#include <cstdio>
#include <deque>
#include <sstream>
#include <string>
#include <unordered_map>

namespace {
// Parses the atlas index into a name-to-region map on the first Find and answers later calls from
// memory. Load depends on line order: a sprite or white line belongs to the latest page line and
// is scaled by that page's size. The pointers Find returns lead into the one shared Index, so they
// hold only until ClearCache replaces it and raises the generation.
struct Hash {
    using is_transparent = void;
    // Together with the transparent marker and std::equal_to<>, this lets Find look up a
    // string_view without building a std::string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Index {
    bool loaded = false;
    // Growing a deque at its end leaves the elements in place; a vector could move short strings
    // and leave the views dangling.
    std::deque<std::string> pages; // stable storage for the regions' page views
    std::unordered_map<std::string, SpriteAtlas::Region, Hash, std::equal_to<>> sprites;
    SpriteAtlas::Region white;
    bool hasWhite = false;
};

Index& TheIndex() {
    static Index index;
    return index;
}

void Load(Index& idx) {
    // Set before reading, so a missing or unreadable index is tried once, not on each Find.
    idx.loaded = true;
    if (!ResourceFiles::Exists(SpriteAtlas::kIndexPath, ".txt")) {
        Log::Warning("[UI] no UI atlas (Atlas/UI.txt); pictures draw from their own textures");
        return;
    }
    std::string text;
    if (!ResourceFiles::LoadText(SpriteAtlas::kIndexPath, text, ".txt")) return;
    std::istringstream in(text);
    std::string line;
    float pw = 0, ph = 0;
    int lineNo = 0;
    auto region = [&](float x, float y, float w, float h) {
        // The index counts y down from the top, uvs count up from the bottom. On a 100x200 page,
        // "10 20 30 40" gives x 0.1, y 1 - 60/200 = 0.7, width 0.3, height 0.2.
        return SpriteAtlas::Region{idx.pages.back(), Rect{x / pw, 1 - (y + h) / ph, w / pw, h / ph}};
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string kind, name;
        float x = 0, y = 0, w = 0, h = 0;
        words >> kind;
        if (kind.empty()) continue;
        bool ok = false;
        if (kind == "page") {
            ok = static_cast<bool>(words >> name >> pw >> ph) && pw > 0 && ph > 0;
            if (ok) idx.pages.push_back(name);
        } else if (kind == "sprite") {
            ok = static_cast<bool>(words >> name >> x >> y >> w >> h) && !idx.pages.empty();
            // A repeated name replaces the earlier region.
            if (ok) idx.sprites[name] = region(x, y, w, h);
        } else if (kind == "white") {
            ok = static_cast<bool>(words >> x >> y >> w >> h) && !idx.pages.empty();
            if (ok) {
                // The middle of the block, so filtering never reaches its neighbours.
                idx.white = region(x + w * 0.5f, y + h * 0.5f, 0, 0);
                idx.hasWhite = true;
            }
        }
        // Lines of an unknown kind end here too; reading goes on with the next line.
        if (!ok) Log::Errorf("[UI] Atlas/UI.txt line %d is not a page, sprite or white entry", lineNo);
    }
}
} // namespace

const SpriteAtlas::Region* SpriteAtlas::Find(std::string_view sprite) {
    Index& idx = TheIndex();
    if (!idx.loaded) Load(idx);
    if (sprite.empty()) return idx.hasWhite ? &idx.white : nullptr;
    auto it = idx.sprites.find(sprite);
    return it == idx.sprites.end() ? nullptr : &it->second;
}

namespace {
// Kept outside Index, so that replacing the index does not reset the count.
uint32_t& Generation() {
    static uint32_t g = 1;
    return g;
}
} // namespace

void SpriteAtlas::ClearCache() {
    TheIndex() = Index{};
    ++Generation();
}

uint32_t SpriteAtlas::generation() {
    return Generation();
}
