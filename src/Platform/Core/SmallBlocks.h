// Size-class free lists over 64 KiB chunks, for objects made and freed often on frame paths
// (components, routine frames). Freed blocks go back to their class, so a steady game reuses
// them and asks the heap for nothing. Main thread only, like the rest of the scene core.
#pragma once

#include <cstddef>
#include <vector>

class SmallBlocks {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxSmall = 1024;

    // Larger sizes go to the heap. `Free` must be given the size that was allocated.
    void* Allocate(std::size_t size);
    void Free(void* p, std::size_t size) noexcept;

    // One set per kind of user, so blocks of one kind sit side by side. Never destroyed:
    // their blocks may be freed during exit.
    static SmallBlocks& Components();
    static SmallBlocks& Routines();

    // Chunks taken from the heap so far (a growing count means the sets are still filling).
    [[nodiscard]] std::size_t chunkCount() const { return _chunks.size(); }

private:
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kClasses = kMaxSmall / kGranule;
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    void Refill(std::size_t sizeClass);

    FreeNode* _free[kClasses] = {};
    // The untouched rest of each class's newest chunk, handed out in address order after the
    // freed blocks: a chunk's pages are first written when their blocks are used, not all at
    // once when it is taken (most classes use a few blocks of their 64 KiB).
    unsigned char* _next[kClasses] = {};
    unsigned char* _end[kClasses] = {};
    std::vector<void*> _chunks; // kept for the process lifetime
    SmallBlocks() { _chunks.reserve(64); }
};
