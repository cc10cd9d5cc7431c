// Storage of one kind of graph part (strings, classes, objects, arrays) at addresses that never
// move: chunks of doubling size, taken from the graph's arena when a part of the kind first
// comes (no heap allocation of their own, nothing to free one by one). Parts are
// value-initialised in their chunk and handed out in order; they may be walked in that order.
#pragma once

#include "Platform/Serialization/NrbfArena.h"

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

template <class T, size_t FirstChunk> class NrbfChunks {
public:
    NrbfChunks() = default;
    // The parts stay where they are (in the arena, which moves along with them).
    NrbfChunks(NrbfChunks&& o) noexcept { *this = std::move(o); }
    NrbfChunks& operator=(NrbfChunks&& o) noexcept {
        if (this != &o) {
            _chunks = o._chunks;
            _last = o._last;
            _used = o._used;
            _size = o._size;
            o.clear();
        }
        return *this;
    }
    NrbfChunks(const NrbfChunks&) = delete; // parts are pointed at by address
    NrbfChunks& operator=(const NrbfChunks&) = delete;

    // The next part, value-initialised, in memory of `arena` (the same arena every time).
    T& Add(NrbfArena& arena) {
        if (_used == ChunkSize(_last) || !_chunks[_last]) {
            if (_chunks[_last]) ++_last;
            _chunks[_last] = arena.Raw<T>(ChunkSize(_last));
            _used = 0;
        }
        ++_size;
        return *std::construct_at(_chunks[_last] + _used++);
    }
    [[nodiscard]] size_t size() const { return _size; }
    [[nodiscard]] bool empty() const { return _size == 0; }
    // Forgets the parts (their memory goes with the arena's).
    void clear() {
        _chunks.fill(nullptr);
        _last = _used = _size = 0;
    }

    class Iterator {
    public:
        Iterator(const NrbfChunks* owner, size_t chunk, size_t at) : _owner(owner), _chunk(chunk), _at(at) {}
        T& operator*() const { return _owner->_chunks[_chunk][_at]; }
        Iterator& operator++() {
            if (++_at == ChunkSize(_chunk)) {
                ++_chunk;
                _at = 0;
            }
            return *this;
        }
        bool operator!=(const Iterator& o) const { return _chunk != o._chunk || _at != o._at; }

    private:
        const NrbfChunks* _owner;
        size_t _chunk, _at;
    };
    [[nodiscard]] Iterator begin() const { return {this, 0, 0}; }
    [[nodiscard]] Iterator end() const {
        if (!_chunks[_last]) return begin();
        return _used == ChunkSize(_last) ? Iterator{this, _last + 1, 0} : Iterator{this, _last, _used};
    }

private:
    static constexpr size_t ChunkSize(size_t chunk) { return FirstChunk << chunk; }
    // 40 doublings hold more parts than any message the reader accepts can make.
    std::array<T*, 40> _chunks{};
    size_t _last = 0; // the chunk parts are added to
    size_t _used = 0; // parts used in it
    size_t _size = 0;
};
