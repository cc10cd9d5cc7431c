// Pixel sizes of sprite images, read once per path from the PNG header through the resource
// loader. Unknown or damaged files are logged once and remembered as missing.
#pragma once

#include "Platform/Core/Vector2.h"

#include <string_view>

class SpriteInfo {
public:
    // True with the size when `path` names a readable PNG; false (logged on first ask) otherwise.
    static bool Size(std::string_view path, Vector2& size);
    // Forgets what was read (tests, resource reloads).
    static void ClearCache();
};
