/*
 * Serves small fixed-size blocks from per-class free lists and routes component and
 * coroutine-frame allocation through them. Allocate takes a freed block first, then cuts the next
 * one from the class's chunk, and calls Refill when that chunk is used up. The size alone picks
 * the class, so Free needs the same size Allocate got.
 */
#include "Platform/Core/SmallBlocks.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"

#include <cstdlib>
#include <new>

namespace {
// Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63. Zero would wrap around, so callers
// filter it out first.
std::size_t ClassOf(std::size_t size) {
    return (size + SmallBlocks::kGranule - 1) / SmallBlocks::kGranule - 1;
}
} // namespace

void SmallBlocks::Refill(std::size_t sizeClass) {
    const std::size_t blockSize = (sizeClass + 1) * kGranule;
    void* chunk = std::aligned_alloc(64, kChunkBytes); // blocks of 64 start on cache lines
    if (!chunk) throw std::bad_alloc();
    _chunks.push_back(chunk);
    _next[sizeClass] = static_cast<unsigned char*>(chunk);
    // Rounded down to whole blocks because Allocate tests for the end with ==. For 48-byte blocks
    // 1365 fit, so the end lies at 65520 and 16 bytes stay unused.
    _end[sizeClass] = _next[sizeClass] + kChunkBytes / blockSize * blockSize;
}

void* SmallBlocks::Allocate(std::size_t size) {
    if (size == 0 || size > kMaxSmall) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (FreeNode* node = _free[c]) {
        _free[c] = node->next;
        return node;
    }
    // Both pointers start as null, so a class's first request also lands here.
    if (_next[c] == _end[c]) Refill(c);
    void* block = _next[c];
    _next[c] += (c + 1) * kGranule;
    return block;
}

void SmallBlocks::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxSmall) {
        ::operator delete(p);
        return;
    }
    auto* node = static_cast<FreeNode*>(p);
    const std::size_t c = ClassOf(size);
    node->next = _free[c];
    _free[c] = node;
}

SmallBlocks& SmallBlocks::Components() {
    static auto* blocks = new SmallBlocks();
    return *blocks;
}

SmallBlocks& SmallBlocks::Routines() {
    static auto* blocks = new SmallBlocks();
    return *blocks;
}

void* Component::operator new(std::size_t size) {
    return SmallBlocks::Components().Allocate(size);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    SmallBlocks::Components().Free(p, size);
}

void* Routine::promise_type::operator new(std::size_t size) {
    return SmallBlocks::Routines().Allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    SmallBlocks::Routines().Free(p, size);
}
