// Size-class slabs for components. Main thread only, like the rest of the scene core.
#include "Platform/Core/Component.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace {
constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxSmall = 1024;
constexpr std::size_t kClasses = kMaxSmall / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
};

struct Slabs {
    SizeClass classes[kClasses];
    std::vector<void*> chunks; // kept for the process lifetime

    void Refill(SizeClass& sc, std::size_t blockSize) {
        void* chunk = std::aligned_alloc(64, kChunkBytes); // blocks of 64 start on cache lines
        if (!chunk) throw std::bad_alloc();
        chunks.push_back(chunk);
        auto* bytes = static_cast<unsigned char*>(chunk);
        std::size_t count = kChunkBytes / blockSize;
        // Thread the free list in address order so consecutive allocations are adjacent.
        for (std::size_t i = count; i-- > 0;) {
            auto* node = reinterpret_cast<FreeNode*>(bytes + i * blockSize);
            node->next = sc.free;
            sc.free = node;
        }
    }
};

Slabs& TheSlabs() {
    static Slabs* slabs = new Slabs(); // never destroyed: components may be freed during exit
    return *slabs;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
} // namespace

void* Component::operator new(std::size_t size) {
    if (size == 0 || size > kMaxSmall) return ::operator new(size);
    Slabs& slabs = TheSlabs();
    std::size_t c = ClassOf(size);
    SizeClass& sc = slabs.classes[c];
    if (!sc.free) slabs.Refill(sc, (c + 1) * kGranule);
    FreeNode* node = sc.free;
    sc.free = node->next;
    return node;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kMaxSmall) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = TheSlabs().classes[ClassOf(size)];
    auto* node = static_cast<FreeNode*>(p);
    node->next = sc.free;
    sc.free = node;
}
