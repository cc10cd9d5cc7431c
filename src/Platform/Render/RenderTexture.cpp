/*
 * Hands out texture ids and queues those of destroyed textures until TakeReleased collects them.
 */
#include "Platform/Render/RenderTexture.h"

#include <algorithm>

namespace {
// Starts at 1, because a frame's targetTexture of 0 means the screen.
uint32_t s_nextId = 1;
std::vector<uint32_t>& Released() {
    static std::vector<uint32_t> ids;
    return ids;
}
} // namespace

RenderTexture::RenderTexture(int width, int height)
    : _width(std::clamp(width, 1, 4096)), _height(std::clamp(height, 1, 4096)), _id(s_nextId++) {}

RenderTexture::~RenderTexture() {
    Released().push_back(_id);
}

void RenderTexture::TakeReleased(std::vector<uint32_t>& out) {
    out.clear();
    out.swap(Released());
}
