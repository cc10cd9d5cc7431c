/*
 * Hands Bullet an allocate and free pair that recycles blocks through one singly linked list per
 * power-of-two size. Allocate pops a block from its class's list and calls malloc only when that
 * list is empty or the request is too big; Free reads the class from the header and pushes the
 * block back. The lists and counters are plain globals without locks, so calls must come from one
 * thread at a time.
 */
#include "Platform/Physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define SR_BULLET_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SR_BULLET_POOL 0
#endif
#endif
#ifndef SR_BULLET_POOL
#define SR_BULLET_POOL 1
#endif

namespace {
// Each block starts with a header naming its size class (-1: too big for the lists, from malloc
// and back to it); the header keeps the payload on malloc's 16-byte alignment.
constexpr std::size_t kHeader = 16;
constexpr int kClasses = 13; // 16 bytes to 64 KiB

// The link overlays the payload of a free block, so it costs no extra memory; the smallest
// payload, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
std::size_t g_freeCount = 0;
std::size_t g_freeBytes = 0;
std::size_t g_grown = 0;

// Rounds up to a power of two: 100 passes 16, 32 and 64, stops at 128 and gives class 3. 65536
// gives 12, the last class; 65537 gives 13, which has no list.
int ClassOf(std::size_t size) {
    int k = 0;
    for (std::size_t c = 16; c < size; c <<= 1)
        ++k;
    return k;
}

void* Allocate(std::size_t size) {
    const int k = ClassOf(size);
    if (k < kClasses && g_free[k]) {
        FreeBlock* b = g_free[k];
        g_free[k] = b->next;
        --g_freeCount;
        g_freeBytes -= (std::size_t(16) << k) + kHeader;
        return b;
    }
    // The full class size is taken, not the requested one, so the block can later serve any
    // request of its class.
    const std::size_t bytes = k < kClasses ? std::size_t(16) << k : size;
    auto* p = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (!p) return nullptr;
    ++g_grown;
    *reinterpret_cast<int32_t*>(p) = k < kClasses ? k : -1;
    return p + kHeader;
}

void Free(void* payload) {
    if (!payload) return;
    auto* p = static_cast<unsigned char*>(payload) - kHeader;
    const int32_t k = *reinterpret_cast<int32_t*>(p);
    if (k < 0) {
        std::free(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(payload);
    b->next = g_free[k];
    g_free[k] = b;
    ++g_freeCount;
    g_freeBytes += (std::size_t(16) << k) + kHeader;
}

void TrimLists() {
    for (FreeBlock*& head : g_free) {
        while (head) {
            FreeBlock* b = head;
            // The link lies inside the block, so it must be read before the block is freed.
            head = b->next;
            std::free(reinterpret_cast<unsigned char*>(b) - kHeader);
        }
    }
    g_freeCount = 0;
    g_freeBytes = 0;
}

bool Install() {
    if (!SR_BULLET_POOL) return false;
    btAlignedAllocSetCustom(&Allocate, &Free);
    return true;
}

// Before main, so no block Bullet frees was allocated another way.
const bool g_pooled = Install();
} // namespace

void BulletMemory::Trim() {
    TrimLists();
}

bool BulletMemory::Pooled() {
    return g_pooled;
}

std::size_t BulletMemory::FreeBlocks() {
    return g_freeCount;
}

std::size_t BulletMemory::FreeBytes() {
    return g_freeBytes;
}

std::size_t BulletMemory::Grown() {
    return g_grown;
}
