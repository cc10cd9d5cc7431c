// The memory of one graph: blocks taken from the heap and handed out in order, all freed
// together. A small table's graph fits the first block, so reading it costs one allocation
// instead of one per name, list and part. Only for parts without destructors (views, spans,
// plain values): nothing in it is ever destroyed one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

class NrbfArena {
public:
    NrbfArena() = default;
    NrbfArena(NrbfArena&& o) noexcept { *this = std::move(o); }
    NrbfArena& operator=(NrbfArena&& o) noexcept {
        if (this != &o) {
            Free();
            _head = std::exchange(o._head, nullptr);
            _at = std::exchange(o._at, nullptr);
            _end = std::exchange(o._end, nullptr);
            _next = std::exchange(o._next, kFirstBlock);
        }
        return *this;
    }
    NrbfArena(const NrbfArena&) = delete;
    NrbfArena& operator=(const NrbfArena&) = delete;
    ~NrbfArena() { Free(); }

    // The next block taken holds at least this many bytes (a reader knows what a stream needs).
    void Expect(size_t bytes) {
        if (Left() < bytes) _next = std::max(_next, bytes);
    }

    // n value-initialised parts.
    template <class T> [[nodiscard]] std::span<T> Make(size_t n) {
        T* p = Raw<T>(n);
        std::uninitialized_value_construct_n(p, n);
        return {p, n};
    }
    // Room for n parts, not constructed: the caller constructs each before use.
    template <class T> [[nodiscard]] T* Raw(size_t n) {
        static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
        if (n == 0) return nullptr;
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(Allocate(n * sizeof(T), alignof(T)));
    }
    // A copy of `text` that lives as long as the arena.
    [[nodiscard]] std::string_view Copy(std::string_view text) {
        if (text.empty()) return {};
        char* p = static_cast<char*>(Allocate(text.size(), 1));
        std::memcpy(p, text.data(), text.size());
        return {p, text.size()};
    }
    // Forgets everything handed out; keeps the newest (largest) block for the next use.
    void Clear() {
        if (!_head) return;
        Block* keep = _head;
        for (Block* b = keep->next; b;) {
            Block* next = b->next;
            ::operator delete(b);
            b = next;
        }
        keep->next = nullptr;
        _at = keep->data();
        _end = _at + keep->size;
    }

private:
    struct alignas(std::max_align_t) Block {
        Block* next;
        size_t size;
        std::byte* data() { return reinterpret_cast<std::byte*>(this + 1); }
    };
    static constexpr size_t kFirstBlock = 1024;
    static constexpr size_t kMaxGrowth = size_t{1} << 20; // blocks double up to a mebibyte

    Block* _head = nullptr;
    std::byte* _at = nullptr;
    std::byte* _end = nullptr;
    size_t _next = kFirstBlock;

    [[nodiscard]] size_t Left() const { return static_cast<size_t>(_end - _at); }
    void* Allocate(size_t bytes, size_t align) {
        auto aligned = [&] {
            const auto at = reinterpret_cast<uintptr_t>(_at);
            return reinterpret_cast<std::byte*>((at + align - 1) & ~(uintptr_t{align} - 1));
        };
        std::byte* p = _head ? aligned() : nullptr;
        if (!p || p > _end || static_cast<size_t>(_end - p) < bytes) {
            const size_t size = std::max(_next, bytes + align);
            auto* b = static_cast<Block*>(::operator new(sizeof(Block) + size));
            b->next = _head;
            b->size = size;
            _head = b;
            _at = b->data();
            _end = _at + size;
            _next = std::min(size * 2, std::max(size, kMaxGrowth));
            p = aligned();
        }
        _at = p + bytes;
        return p;
    }
    void Free() {
        for (Block* b = _head; b;) {
            Block* next = b->next;
            ::operator delete(b);
            b = next;
        }
        _head = nullptr;
        _at = _end = nullptr;
    }
};
