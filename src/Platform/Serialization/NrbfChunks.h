// Storage of one kind of graph part (strings, classes, objects, arrays) at addresses that never
// move: chunks of doubling size, taken from the heap only when a part of the kind first comes,
// so that a small table's graph costs a handful of allocations rather than a deque's map and
// node per kind. Parts are default-constructed in their chunk and handed out in order.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

template <class T, size_t FirstChunk> class NrbfChunks {
public:
    NrbfChunks() = default;
    NrbfChunks(NrbfChunks&&) noexcept = default;
    NrbfChunks& operator=(NrbfChunks&&) noexcept = default;
    NrbfChunks(const NrbfChunks&) = delete; // parts are pointed at by address
    NrbfChunks& operator=(const NrbfChunks&) = delete;

    // The next part, default-constructed.
    T& Add() {
        if (_used == ChunkSize(_last) || !_chunks[_last]) {
            if (_chunks[_last]) ++_last;
            _chunks[_last] = std::make_unique<T[]>(ChunkSize(_last));
            _used = 0;
        }
        ++_size;
        return _chunks[_last][_used++];
    }
    [[nodiscard]] size_t size() const { return _size; }
    [[nodiscard]] bool empty() const { return _size == 0; }
    void clear() {
        if (!_chunks[0]) return;
        for (size_t c = 0; c <= _last; ++c)
            _chunks[c].reset();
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
    std::array<std::unique_ptr<T[]>, 40> _chunks;
    size_t _last = 0; // the chunk parts are added to
    size_t _used = 0; // parts used in it
    size_t _size = 0;
};
