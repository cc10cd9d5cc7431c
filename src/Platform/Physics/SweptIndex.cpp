// The swept index: world objects as members, resting or moving, and the two grids the swept
// step queries.
#include "Platform/Physics/SweptIndex.h"

#include "Platform/Physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace {
// Steps an object must stay still before it goes back to the resting grid, and the least time
// between two builds of that grid: a walker that pauses does not cost a build.
constexpr uint32_t kRestSteps = 32;
constexpr int kMaxCells = 4096;
// Queries times moving boxes up to which one list beats a grid for the moving boxes.
constexpr size_t kFewTests = 256;
// Queries per resting box from which the resting boxes are copied into the moving grid for the
// step: a query of a second grid costs about what filing three boxes does.
constexpr size_t kMergeQueriesPerBox = 4;
} // namespace

void SweptIndex::Add(btCollisionObject* o, ObjectInfo& info, uint32_t stamp) {
    if (info.member >= 0) return;
    info.member = static_cast<int32_t>(_members.size());
    _members.push_back(Member{o, &info, stamp, nullptr, -1});
    StartMoving(static_cast<uint32_t>(info.member), stamp);
}

void SweptIndex::Moved(ObjectInfo& info, uint32_t stamp) {
    if (info.member < 0) return;
    StartMoving(static_cast<uint32_t>(info.member), stamp);
}

void SweptIndex::StartMoving(uint32_t index, uint32_t stamp) {
    Member& m = _members[index];
    m.moved = stamp;
    if (m.movingSlot >= 0) return;
    LeaveResting(m);
    m.movingSlot = static_cast<int32_t>(_moving.size());
    _moving.push_back(index);
}

void SweptIndex::LeaveResting(Member& m) {
    if (!m.resting) return;
    // Its copies stay in the grid's cells until the next build, matching nothing.
    m.resting->group = m.resting->mask = 0;
    m.resting->info = nullptr;
    m.resting = nullptr;
    ++_restingLeft;
}

void SweptIndex::Remove(ObjectInfo& info) {
    if (info.member < 0) return;
    const auto index = static_cast<uint32_t>(info.member);
    Member& m = _members[index];
    LeaveResting(m);
    if (m.movingSlot >= 0) {
        const auto slot = static_cast<size_t>(m.movingSlot);
        _moving[slot] = _moving.back();
        _members[_moving[slot]].movingSlot = static_cast<int32_t>(slot);
        _moving.pop_back();
    }
    info.member = -1;
    // The last member takes the freed place; what points at it follows.
    if (index + 1 != _members.size()) {
        Member& last = _members.back();
        m = last;
        m.info->member = static_cast<int32_t>(index);
        if (m.resting) m.resting->member = index;
        if (m.movingSlot >= 0) _moving[static_cast<size_t>(m.movingSlot)] = index;
    }
    _members.pop_back();
}

void SweptIndex::FileBox(const Member& m, uint32_t index, std::vector<Box>& out) const {
    const btCollisionObject* o = m.object;
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p || p->m_collisionFilterMask == 0) return;
    const btVector3 &a = p->m_aabbMin, &b = p->m_aabbMax;
    const ObjectInfo* info = m.info;
    Box bx{{a.x(), a.y(), a.z()},
           {b.x(), b.y(), b.z()},
           p->m_collisionFilterGroup,
           p->m_collisionFilterMask,
           m.object,
           info,
           info->owner,
           info->single,
           info->singleId,
           Box::Kind::Other,
           0,
           {},
           {},
           index};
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
    out.push_back(bx);
}

void SweptIndex::Build(uint32_t stamp, size_t queries) {
    // Objects still long enough go back to rest, at most once every kRestSteps steps; so does
    // everything when too many boxes of the resting grid went stale.
    bool rebuild = _restingLeft > 64 && _restingLeft * 2 > _resting.boxCount();
    if (!rebuild && stamp - _lastRestingBuild >= kRestSteps)
        for (uint32_t k : _moving)
            if (stamp - _members[k].moved >= kRestSteps) {
                rebuild = true;
                break;
            }
    if (rebuild) {
        for (size_t slot = 0; slot < _moving.size();) {
            Member& m = _members[_moving[slot]];
            if (stamp - m.moved < kRestSteps) {
                ++slot;
                continue;
            }
            m.movingSlot = -1;
            _moving[slot] = _moving.back();
            if (slot + 1 < _moving.size()) _members[_moving[slot]].movingSlot = static_cast<int32_t>(slot);
            _moving.pop_back();
        }
        _scratch.clear();
        for (uint32_t k = 0; k < _members.size(); ++k) {
            _members[k].resting = nullptr;
            if (_members[k].movingSlot < 0) FileBox(_members[k], k, _scratch);
        }
        _resting.Build(_scratch, kMaxCells);
        _resting.ForEachBox([&](Box& b) { _members[b.member].resting = &b; });
        _restingLeft = 0;
        _lastRestingBuild = stamp;
        ++_restingBuilds;
    }
    // The moving objects, every step: their boxes and segments as they are now.
    // Each box is read from the object's proxy and pose, both cold: asked for a few ahead.
    _scratch.clear();
    for (size_t slot = 0, n = _moving.size(); slot < n; ++slot) {
        if (slot + 4 < n) {
            const btCollisionObject* ahead = _members[_moving[slot + 4]].object;
            __builtin_prefetch(ahead->getBroadphaseHandle());
            __builtin_prefetch(&ahead->getWorldTransform());
        }
        FileBox(_members[_moving[slot]], _moving[slot], _scratch);
    }
    // Many queries (a volley in flight) against few resting boxes: one grid with both costs each
    // query one look-up instead of two.
    _merged = queries >= 64 && queries >= _resting.boxCount() * kMergeQueriesPerBox;
    if (_merged)
        _resting.ForEachBox([&](const Box& b) {
            if (b.info) _scratch.push_back(b);
        });
    // A handful of queries (a bullet or two in flight) reads the moving boxes faster as one list
    // than it would lay out cells for them.
    const size_t boxes = _scratch.size();
    const bool few = queries * boxes <= kFewTests;
    _movingGrid.Build(_scratch, few ? 1 : std::clamp(static_cast<int>(boxes) * 16, 64, kMaxCells));
    // Room for a query that meets every box, and the one candidate written past the last.
    const size_t room = (_merged ? 0 : _resting.itemCount()) + _movingGrid.itemCount() + 1;
    // Grown with room to spare, not to the exact count: a run reaching a new high-water mark
    // mid-level should not allocate on every step that passes it.
    if (_hits.size() < room) _hits.resize(std::max(room, _hits.size() * 3 / 2 + 1024));
}

void SweptIndex::Grid::Build(std::vector<Box>& boxes, int maxCells) {
    _boxes.swap(boxes);
    _bigBoxes.clear();
    _items.clear();
    _slices.count = _columns.count = 0;
    if (_boxes.empty()) return;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const Box& bx : _boxes) {
        btVector3 c((bx.min[0] + bx.max[0]) * 0.5f, (bx.min[1] + bx.max[1]) * 0.5f,
                    (bx.min[2] + bx.max[2]) * 0.5f);
        lo.setMin(c);
        hi.setMax(c);
    }
    // Slices of at least one unit along the longest spread (at most 1,024 of them), columns
    // across the next one, with no more than maxCells cells in all.
    constexpr float kBig = 8;
    constexpr int kMaxSlices = 1024, kMaxColumns = 16;
    const btVector3 spread = hi - lo;
    _slices.axis = spread.maxAxis();
    const int other1 = (_slices.axis + 1) % 3, other2 = (_slices.axis + 2) % 3;
    _columns.axis = spread[other1] >= spread[other2] ? other1 : other2;
    auto place = [](Axis& g, float from, float span, int most) {
        float size = std::max(1.0f, span / float(std::max(most - 1, 1)));
        g.origin = from;
        g.scale = 1.0f / size;
        g.count = std::min(most, static_cast<int>(span / size) + 1);
        g.last = float(g.count - 1);
    };
    place(_slices, lo[_slices.axis], spread[_slices.axis], std::min(kMaxSlices, maxCells));
    place(_columns, lo[_columns.axis], spread[_columns.axis],
          std::clamp(maxCells / _slices.count, 1, kMaxColumns));
    for (int k = 0; k < 4; ++k) {
        const Axis& g = k < 2 ? _slices : _columns;
        _origin4[k] = g.origin;
        _scale4[k] = g.scale;
        _last4[k] = g.last;
    }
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
}
