// The swept index: the world's broadphase boxes filed in a grid once per step, and the box
// queries of the swept step.
#include "Platform/Physics/SweptIndex.h"

#include "Platform/Physics/PhysicsWorldImpl.h"

#include <algorithm>

void SweptIndex::Build(const btCollisionObjectArray& all) {
    _boxes.clear();
    _bigBoxes.clear();
    _slices.count = _columns.count = 0;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = all[i];
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p || p->m_collisionFilterMask == 0) continue;
        const btVector3 &a = p->m_aabbMin, &b = p->m_aabbMax;
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        Box bx{{a.x(), a.y(), a.z()},
               {b.x(), b.y(), b.z()},
               p->m_collisionFilterGroup,
               p->m_collisionFilterMask,
               o,
               info,
               nullptr,
               nullptr,
               0,
               Box::Kind::Other,
               0,
               {},
               {}};
        if (info) {
            bx.owner = info->owner;
            bx.collider = info->single;
            bx.colliderId = info->singleId;
            const btTransform& tB = o->getWorldTransform();
            if (info->round == ObjectInfo::Round::Sphere) {
                bx.kind = Box::Kind::Round;
                bx.radius = info->radius;
                bx.q0 = bx.q1 = tB.getOrigin();
            } else if (info->round == ObjectInfo::Round::Capsule) {
                bx.kind = Box::Kind::Round;
                bx.radius = info->radius;
                btVector3 half = tB.getBasis().getColumn(info->upAxis) * info->halfHeight;
                bx.q0 = tB.getOrigin() - half;
                bx.q1 = tB.getOrigin() + half;
            }
        }
        _boxes.push_back(bx);
        btVector3 c = (a + b) * 0.5f;
        lo.setMin(c);
        hi.setMax(c);
    }
    if (_boxes.empty()) return;
    // Slices of at least one unit along the longest spread (at most 1,024 of them), columns
    // across the next one, with no more than 4,096 cells in all.
    constexpr float kBig = 8;
    constexpr int kMaxSlices = 1024, kMaxColumns = 16, kMaxCells = 4096;
    const btVector3 spread = hi - lo;
    _slices.axis = spread.maxAxis();
    const int other1 = (_slices.axis + 1) % 3, other2 = (_slices.axis + 2) % 3;
    _columns.axis = spread[other1] >= spread[other2] ? other1 : other2;
    auto place = [](Axis& g, float from, float span, int most) {
        float size = std::max(1.0f, span / float(most - 1));
        g.origin = from;
        g.scale = 1.0f / size;
        g.count = std::min(most, static_cast<int>(span / size) + 1);
        g.last = float(g.count - 1);
    };
    place(_slices, lo[_slices.axis], spread[_slices.axis], kMaxSlices);
    place(_columns, lo[_columns.axis], spread[_columns.axis],
          std::clamp(kMaxCells / _slices.count, 1, kMaxColumns));
    const int axis = _slices.axis, across = _columns.axis, columns = _columns.count;
    std::erase_if(_boxes, [&](const Box& bx) {
        if (bx.max[axis] - bx.min[axis] <= kBig) return false;
        _bigBoxes.push_back(bx);
        return true;
    });
    const size_t cells = size_t(_slices.count) * size_t(columns);
    _cellStart.assign(cells + 1, 0);
    for (const Box& bx : _boxes) {
        const int s0 = _slices.CellOf(bx.min[axis]), s1 = _slices.CellOf(bx.max[axis]);
        const int c0 = _columns.CellOf(bx.min[across]), c1 = _columns.CellOf(bx.max[across]);
        for (int sl = s0; sl <= s1; ++sl)
            for (int c = c0; c <= c1; ++c)
                ++_cellStart[size_t(sl * columns + c) + 1];
    }
    for (size_t k = 0; k < cells; ++k)
        _cellStart[k + 1] += _cellStart[k];
    // Every item is overwritten below; resizing only constructs when the list grows.
    _items.resize(_cellStart.back());
    for (size_t k = 0; k < _boxes.size(); ++k) {
        const Box& bx = _boxes[k];
        const int s0 = _slices.CellOf(bx.min[axis]), s1 = _slices.CellOf(bx.max[axis]);
        const int c0 = _columns.CellOf(bx.min[across]), c1 = _columns.CellOf(bx.max[across]);
        Item item{{bx.min[0], bx.min[1], bx.min[2]}, {bx.max[0], bx.max[1], bx.max[2]}, 0, false, false,
                  static_cast<uint32_t>(k)};
        for (int sl = s0; sl <= s1; ++sl)
            for (int c = c0; c <= c1; ++c) {
                item.column = static_cast<uint16_t>(c);
                item.firstSlice = sl == s0;
                item.firstColumn = c == c0;
                _items[_cellStart[size_t(sl * columns + c)]++] = item;
            }
    }
    // The fill advanced every start to the next cell's; shift them back.
    for (size_t k = cells; k > 0; --k)
        _cellStart[k] = _cellStart[k - 1];
    _cellStart[0] = 0;
    // Room for a query that meets every box (it grows only with the world).
    if (_hits.size() < _items.size() + _bigBoxes.size()) _hits.resize(_items.size() + _bigBoxes.size());
}

std::span<const SweptIndex::Box* const> SweptIndex::Query(const btVector3& min, const btVector3& max,
                                                          int group, int mask) {
    const float x0 = min.x(), y0 = min.y(), z0 = min.z(), x1 = max.x(), y1 = max.y(), z1 = max.z();
    // No branch per box: which boxes pass is as good as random, and a mispredicted branch
    // costs more than the whole test.
    auto overlaps = [&](const auto& bx) {
        return (bx.min[0] <= x1) & (bx.max[0] >= x0) & (bx.min[1] <= y1) & (bx.max[1] >= y0) &
               (bx.min[2] <= z1) & (bx.max[2] >= z0);
    };
    // Build sized the list for every box at once, so candidates are written without checks.
    const Box** out = _hits.data();
    size_t n = 0;
    if (_slices.count > 0) {
        const int s0 = _slices.CellOf(min[_slices.axis]), s1 = _slices.CellOf(max[_slices.axis]);
        const int c0 = _columns.CellOf(min[_columns.axis]), c1 = _columns.CellOf(max[_columns.axis]);
        const int columns = _columns.count;
        const Item* data = _items.data();
        const Box* boxes = _boxes.data();
        // A box in several cells is reported from the first one the query shares with it: in
        // the query's first slice (or column) any box counts, in a later one only the boxes
        // that start there.
        for (int sl = s0; sl <= s1; ++sl) {
            const size_t row = size_t(sl) * size_t(columns);
            const bool firstSlice = sl == s0;
            for (uint32_t i = _cellStart[row + size_t(c0)], e = _cellStart[row + size_t(c1) + 1]; i < e;
                 ++i) {
                const Item& it = data[i];
                out[n] = &boxes[it.box];
                n += (firstSlice | it.firstSlice) & ((it.column == c0) | it.firstColumn) & overlaps(it);
            }
        }
    }
    for (const Box& bx : _bigBoxes) {
        out[n] = &bx;
        n += overlaps(bx);
    }
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k)
        if ((out[k]->group & mask) && (group & out[k]->mask)) out[kept++] = out[k];
    return {out, kept};
}
