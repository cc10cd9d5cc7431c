// A texture that a camera draws into and a raw image shows (the shop's 3D preview). The game
// owns it through a shared pointer; the backend makes its GPU texture on the first frame that
// draws into it and frees that when the texture goes (the backend picks up the released ids).
#pragma once

#include <cstdint>
#include <vector>

class RenderTexture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete; // one GPU texture per object
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    // Process-unique and never reused; what a RawImage's textureId names.
    [[nodiscard]] uint32_t id() const { return _id; }

    // Ids of the textures destroyed since the last call, moved into `out` (cleared first).
    static void TakeReleased(std::vector<uint32_t>& out);

private:
    int _width, _height;
    uint32_t _id;
};
