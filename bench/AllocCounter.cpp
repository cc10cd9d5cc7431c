#include "AllocCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// glibc's own entry points, under the names the C library exports for exactly this use: the
// wrappers below replace malloc and friends for the whole process, Bullet and the C++ library
// included, and hand the work on.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t align, size_t size);
void __libc_free(void* p);
}

namespace {
// Per thread: a frame's allocations are the main thread's; a writer thread saving the store
// allocates off the frame.
thread_local uint64_t g_allocations = 0;
thread_local uint64_t g_frees = 0;

void Counted() {
    ++g_allocations;
}
} // namespace

uint64_t AllocCounter::Count() {
    return g_allocations;
}

uint64_t AllocCounter::Frees() {
    return g_frees;
}

extern "C" {
void* malloc(size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Counted();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Counted();
    return __libc_realloc(p, size);
}
void free(void* p) {
    if (p) ++g_frees;
    __libc_free(p);
}
void* memalign(size_t align, size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

// operator new goes through malloc above, so each allocation counts once.
namespace {
void* Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    std::size_t a = static_cast<std::size_t>(align);
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
