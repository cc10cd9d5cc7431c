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
    // Counting sort: counts into each cell's entry, summed into each cell's end; the fill then
    // walks the boxes backwards and counts every end down to its cell's start, so the items of
    // a cell stay in box order.
    _cellStart.assign(cells + 1, 0);
    _spans.resize(_boxes.size());
    for (size_t k = 0; k < _boxes.size(); ++k) {
        const Box& bx = _boxes[k];
        Span& r = _spans[k];
        r = {static_cast<uint16_t>(_slices.CellOf(bx.min[axis])),
             static_cast<uint16_t>(_slices.CellOf(bx.max[axis])),
             static_cast<uint16_t>(_columns.CellOf(bx.min[across])),
             static_cast<uint16_t>(_columns.CellOf(bx.max[across]))};
        for (size_t row = size_t(r.s0) * size_t(columns), end = size_t(r.s1) * size_t(columns); row <= end;
             row += size_t(columns))
            for (size_t c = r.c0; c <= r.c1; ++c)
                ++_cellStart[row + c];
    }
    for (size_t k = 1; k < cells; ++k)
        _cellStart[k] += _cellStart[k - 1];
    _cellStart[cells] = cells ? _cellStart[cells - 1] : 0;
    // Every item is overwritten below; resizing only constructs when the list grows.
    _items.resize(_cellStart[cells]);
    for (size_t k = _boxes.size(); k-- > 0;) {
        const Box& bx = _boxes[k];
        const Span& r = _spans[k];
        Item item{{bx.min[0], bx.min[1], bx.min[2]}, {bx.max[0], bx.max[1], bx.max[2]}, 0, false, false,
                  static_cast<uint32_t>(k)};
        for (size_t sl = r.s0; sl <= r.s1; ++sl)
            for (size_t c = r.c0; c <= r.c1; ++c) {
                item.column = static_cast<uint16_t>(c);
                item.firstSlice = sl == r.s0;
                item.firstColumn = c == r.c0;
                _items[--_cellStart[sl * size_t(columns) + c]] = item;
            }
    }
    // Room for a query that meets every box (it grows only with the world).
    if (_hits.size() < _items.size() + _bigBoxes.size()) _hits.resize(_items.size() + _bigBoxes.size());
}
