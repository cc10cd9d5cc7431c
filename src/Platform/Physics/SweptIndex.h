// The world's bounding boxes for the swept queries, in two grids of cells: slices along the axis
// the objects spread most on (the road), split across the next one (its width). Objects that
// rest sit in a grid built only when its members change; objects that moved lately sit in a
// second grid rebuilt each step from them alone, so a step costs what moves, not what exists
// (a step with a volley of queries copies the few resting boxes into it, so a query reads one
// grid). The world tells the index when an object joins, moves (pose or filter) and leaves; a
// query reads only the few cells its box covers in each grid. Knows nothing of bodies beyond what a
// box points at.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <span>
#include <vector>

class Collider;
struct BodyEntry;
struct ObjectInfo;

class SweptIndex {
public:
    // A world object's box. Spheres and capsules also carry their world segment and radius,
    // read when the box is filed, so a sphere bullet's test against them needs no shape or
    // transform.
    struct Box {
        enum class Kind : uint8_t { Other, Round };
        float min[3], max[3];
        int group, mask; // both 0 once the object left the grid: no filter lets it meet anything
        btCollisionObject* object;
        const ObjectInfo* info; // nullptr once the object left the grid
        const BodyEntry* owner; // the info's, copied so a query's caller need not read it
        Collider* collider;     // single-shape objects; nullptr for compound shapes
        uint32_t colliderId;    // the collider's instance id
        Kind kind;
        btScalar radius;
        btVector3 q0, q1; // Round: the segment (equal ends for a sphere)
        uint32_t member;  // the object's place in the index's member list
    };

    // An object joined the world, changed pose or filter, or left it. `stamp` counts the world's
    // steps: an object that has not moved for a while goes back to the resting grid.
    void Add(btCollisionObject* o, ObjectInfo& info, uint32_t stamp);
    void Moved(ObjectInfo& info, uint32_t stamp);
    void Remove(ObjectInfo& info);
    // Ready for this step's queries: the moving objects' boxes are read again, the resting grid
    // is rebuilt only when objects came to rest (at most every few steps) or many left it.
    // `queries`: about how many queries the step will make.
    void Build(uint32_t stamp, size_t queries);
    // The boxes overlapping min..max, each once; valid until the next query
    // or build. Filters are left to the caller (see Meets), which reads each box anyway. Inline:
    // the swept step makes one query per bullet.
    std::span<const Box* const> Query(const btVector3& min, const btVector3& max);
    // Whether a box's filter and an object's group and mask let them meet.
    [[nodiscard]] static bool Meets(const Box& box, int group, int mask) {
        return (box.group & mask) && (group & box.mask);
    }

    [[nodiscard]] size_t restingCount() const { return _resting.boxCount(); }
    [[nodiscard]] size_t movingCount() const { return _moving.size(); }
    // How often the resting grid was built (for tests and benchmarks).
    [[nodiscard]] uint32_t restingBuilds() const { return _restingBuilds; }

private:
    // One grid over a set of boxes. The cells are one flat list (counting sort), row by row:
    // cell k (slice k / columns, column k % columns) holds items[cellStart[k]..cellStart[k+1]),
    // so the cells of one slice a query covers are one run. Each item is a compact copy of its
    // box's bounds, so a query reads little memory. A box is in every cell it touches.
    class Grid {
    public:
        // Takes the boxes (the vector is swapped out); `maxCells` bounds the grid's size.
        void Build(std::vector<Box>& boxes, int maxCells);
        // Writes the candidates to out (room for itemCount() of them), returns how many.
        size_t Query(const btVector3& min, const btVector3& max, const Box** out) const;
        [[nodiscard]] size_t itemCount() const { return _items.size() + _bigBoxes.size(); }
        [[nodiscard]] size_t boxCount() const { return _boxes.size() + _bigBoxes.size(); }
        // Every box, for pointing members at them after a build.
        template <class Fn> void ForEachBox(Fn&& fn) {
            for (Box& b : _boxes)
                fn(b);
            for (Box& b : _bigBoxes)
                fn(b);
        }

    private:
        struct Item {
            float min[3], max[3];
            uint16_t column;      // this copy's
            bool firstSlice : 1;  // this copy is in the box's first slice
            bool firstColumn : 1; // this copy is in the box's first column
            uint32_t box;         // index in boxes
        };
        // One axis of the grid: `count` cells of equal size from `origin`.
        struct Axis {
            int axis = 2;
            int count = 0;
            float origin = 0, scale = 1, last = 0; // scale: 1 / cell size; last: count - 1
            [[nodiscard]] int CellOf(float v) const {
                // Clamped before the cast, so truncation is the floor and NaN lands in cell 0.
                float f = (v - origin) * scale;
                f = f > 0 ? f : 0;
                return static_cast<int>(f < last ? f : last);
            }
        };
        // The cells a box covers, from its first slice and column to its last.
        struct Span {
            uint16_t s0, s1, c0, c1;
        };
        // A query's first and last slice and column. The four clamps are one vector step where
        // the machine has one: a query is a few dozen instructions, and four scalar clamps
        // were a third of them.
        struct Cells {
            int s0, s1, c0, c1;
        };
        [[nodiscard]] Cells CellsOf(const btVector3& min, const btVector3& max) const;

        // Big objects (floors) would sit in every slice, so they are kept in a list of their own.
        std::vector<Box> _boxes, _bigBoxes;
        std::vector<Span> _spans; // per box in _boxes, while building
        std::vector<Item> _items;
        std::vector<uint32_t> _cellStart;
        Axis _slices, _columns;
        // The two axes' origin, scale and last cell, as (slice, slice, column, column).
        alignas(16) float _origin4[4] = {}, _scale4[4] = {}, _last4[4] = {};
    };

    struct Member {
        btCollisionObject* object;
        ObjectInfo* info;
        uint32_t moved;     // stamp of the last move
        Box* resting;       // its box in the resting grid, or nullptr
        int32_t movingSlot; // index in _moving, or -1
    };

    void FileBox(const Member& m, uint32_t index, std::vector<Box>& out) const;
    void LeaveResting(Member& m);
    void StartMoving(uint32_t member, uint32_t stamp);

    std::vector<Member> _members;
    std::vector<uint32_t> _moving; // members that moved lately, by index
    std::vector<Box> _scratch;
    Grid _resting, _movingGrid;
    std::vector<const Box*> _hits; // the candidates of one query, first in the list
    uint32_t _lastRestingBuild = 0, _restingBuilds = 0;
    size_t _restingLeft = 0; // boxes of the resting grid whose objects left it since its build
    bool _restingStale = false;
    bool _merged = false; // this step's moving grid holds the resting boxes too
};

[[gnu::always_inline]] inline std::span<const SweptIndex::Box* const>
SweptIndex::Query(const btVector3& min, const btVector3& max) {
    size_t n = _merged ? 0 : _resting.Query(min, max, _hits.data());
    n += _movingGrid.Query(min, max, _hits.data() + n);
    return {_hits.data(), n};
}

[[gnu::always_inline]] inline size_t SweptIndex::Grid::Query(const btVector3& min, const btVector3& max,
                                                             const Box** out) const {
    const float x0 = min.x(), y0 = min.y(), z0 = min.z(), x1 = max.x(), y1 = max.y(), z1 = max.z();
    // No branch per box: which boxes pass is as good as random, and a mispredicted branch
    // costs more than the whole test.
    auto overlaps = [&](const auto& bx) {
        return (bx.min[0] <= x1) & (bx.max[0] >= x0) & (bx.min[1] <= y1) & (bx.max[1] >= y0) &
               (bx.min[2] <= z1) & (bx.max[2] >= z0);
    };
    // The caller sized the list for every item at once, so candidates are written without checks.
    size_t n = 0;
    if (_slices.count > 0) {
        const auto [s0, s1, c0, c1] = CellsOf(min, max);
        const int columns = _columns.count;
        const Item* data = _items.data();
        const Box* boxes = _boxes.data();
        const uint32_t* start = _cellStart.data();
        // A box in several cells is reported from the first one the query shares with it: in
        // the query's first slice (or column) any box counts, in a later one only the boxes
        // that start there.
        if (s1 - s0 <= 1) {
            // At most two slices, the usual case: their runs walked as one, so the loop ends once.
            const size_t row0 = size_t(s0) * size_t(columns), row1 = size_t(s1) * size_t(columns);
            const uint32_t b0 = start[row0 + size_t(c0)], n0 = start[row0 + size_t(c1) + 1] - b0;
            const uint32_t b1 = s1 > s0 ? start[row1 + size_t(c0)] : 0;
            const uint32_t n1 = s1 > s0 ? start[row1 + size_t(c1) + 1] - b1 : 0;
            for (uint32_t k = 0, total = n0 + n1; k < total; ++k) {
                const bool firstSlice = k < n0;
                const Item& it = data[firstSlice ? b0 + k : b1 + (k - n0)];
                out[n] = &boxes[it.box];
                n += (firstSlice | it.firstSlice) & ((it.column == c0) | it.firstColumn) & overlaps(it);
            }
        } else {
            for (int sl = s0; sl <= s1; ++sl) {
                const size_t row = size_t(sl) * size_t(columns);
                const bool firstSlice = sl == s0;
                for (uint32_t i = start[row + size_t(c0)], e = start[row + size_t(c1) + 1]; i < e; ++i) {
                    const Item& it = data[i];
                    out[n] = &boxes[it.box];
                    n += (firstSlice | it.firstSlice) & ((it.column == c0) | it.firstColumn) & overlaps(it);
                }
            }
        }
    }
    for (const Box& bx : _bigBoxes) {
        out[n] = &bx;
        n += overlaps(bx);
    }
    return n;
}

[[gnu::always_inline]] inline SweptIndex::Grid::Cells SweptIndex::Grid::CellsOf(const btVector3& min,
                                                                                const btVector3& max) const {
#if defined(__SSE2__)
    // Same clamps as Axis::CellOf: max(f, 0) turns NaN into 0 as `f > 0 ? f : 0` does.
    __m128 f = _mm_setr_ps(min[_slices.axis], max[_slices.axis], min[_columns.axis], max[_columns.axis]);
    f = _mm_mul_ps(_mm_sub_ps(f, _mm_load_ps(_origin4)), _mm_load_ps(_scale4));
    f = _mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), _mm_load_ps(_last4));
    alignas(16) int32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_cvttps_epi32(f));
    return {c[0], c[1], c[2], c[3]};
#else
    return {_slices.CellOf(min[_slices.axis]), _slices.CellOf(max[_slices.axis]),
            _columns.CellOf(min[_columns.axis]), _columns.CellOf(max[_columns.axis])};
#endif
}
