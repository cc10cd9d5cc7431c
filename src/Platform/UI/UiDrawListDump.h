// Writes a frame's UI draw list as JSON for tools that check screenshots against the atlas:
// per item its kind, whether it draws from the UI atlas page, its screen bounds, its largest
// upright quad with that quad's uvs, and its colour.
#pragma once

#include <string>

struct UiDrawList;

// One JSON object per line; false (with a logged error) when the file cannot be written.
bool WriteUiDrawListJson(const UiDrawList& list, const std::string& path);
