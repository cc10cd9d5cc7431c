// The swept index: the world's broadphase boxes filed in slices once per step, and the box
// queries of the swept step.
#include "Platform/Physics/SweptIndex.h"

#include "Platform/Physics/PhysicsWorldImpl.h"

#include <algorithm>

int SweptIndex::SliceOf(float v) const {
    // Clamped before the cast, so truncation is the floor (and NaN lands in slice 0).
    float f = (v - _sliceOrigin) * _sliceScale;
    if (!(f > 0)) return 0;
    return f < float(_sliceCount - 1) ? static_cast<int>(f) : _sliceCount - 1;
}

void SweptIndex::Build(const btCollisionObjectArray& all) {
    _boxes.clear();
    _bigBoxes.clear();
    _sliceCount = 0;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < all.size(); ++i) {
        btCollisionObject* o = all[i];
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p || p->m_collisionFilterMask == 0) continue;
        const btVector3 &a = p->m_aabbMin, &b = p->m_aabbMax;
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        const btCollisionShape* shape = o->getCollisionShape();
        Box bx{{a.x(), a.y(), a.z()},
               {b.x(), b.y(), b.z()},
               p->m_collisionFilterGroup,
               p->m_collisionFilterMask,
               o,
               info,
               shape->isCompound() ? nullptr : PhysicsWorld::Impl::ColliderOf(o, 0),
               0,
               Box::Kind::Other,
               0,
               {},
               {}};
        const btTransform& tB = o->getWorldTransform();
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            bx.kind = Box::Kind::Round;
            bx.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            bx.q0 = bx.q1 = tB.getOrigin();
        } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            bx.kind = Box::Kind::Round;
            bx.radius = cap->getRadius();
            btVector3 half = tB.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
            bx.q0 = tB.getOrigin() - half;
            bx.q1 = tB.getOrigin() + half;
        }
        _boxes.push_back(bx);
        btVector3 c = (a + b) * 0.5f;
        lo.setMin(c);
        hi.setMax(c);
    }
    if (_boxes.empty()) return;
    _sliceAxis = (hi - lo).maxAxis();
    const int axis = _sliceAxis;
    constexpr float kBig = 8;
    constexpr int kMaxSlices = 1024;
    _sliceOrigin = lo[axis];
    float span = hi[axis] - lo[axis];
    _sliceSize = std::max(1.0f, span / float(kMaxSlices - 1));
    _sliceScale = 1.0f / _sliceSize;
    _sliceCount = std::min(kMaxSlices, static_cast<int>(span / _sliceSize) + 1);
    std::erase_if(_boxes, [&](const Box& bx) {
        if (bx.max[axis] - bx.min[axis] <= kBig) return false;
        _bigBoxes.push_back(bx);
        return true;
    });
    _sliceStart.assign(size_t(_sliceCount) + 1, 0);
    for (Box& bx : _boxes) {
        bx.firstSlice = SliceOf(bx.min[axis]);
        for (int sl = bx.firstSlice, e = SliceOf(bx.max[axis]); sl <= e; ++sl)
            ++_sliceStart[size_t(sl) + 1];
    }
    for (int sl = 0; sl < _sliceCount; ++sl)
        _sliceStart[size_t(sl) + 1] += _sliceStart[size_t(sl)];
    // Every item is overwritten below; resizing only constructs when the list grows.
    _items.resize(_sliceStart.back());
    for (size_t k = 0; k < _boxes.size(); ++k) {
        const Box& bx = _boxes[k];
        const Item item{{bx.min[0], bx.min[1], bx.min[2]},
                        {bx.max[0], bx.max[1], bx.max[2]},
                        bx.group,
                        bx.mask,
                        bx.firstSlice,
                        static_cast<uint32_t>(k)};
        for (int sl = bx.firstSlice, e = SliceOf(bx.max[axis]); sl <= e; ++sl)
            _items[_sliceStart[size_t(sl)]++] = item;
    }
    // The fill advanced every start to the next slice's; shift them back.
    for (int sl = _sliceCount; sl > 0; --sl)
        _sliceStart[size_t(sl)] = _sliceStart[size_t(sl) - 1];
    _sliceStart[0] = 0;
}

const std::vector<const SweptIndex::Box*>& SweptIndex::Query(const btVector3& min, const btVector3& max,
                                                             int group, int mask) {
    _hits.clear();
    const float x0 = min.x(), y0 = min.y(), z0 = min.z(), x1 = max.x(), y1 = max.y(), z1 = max.z();
    auto overlaps = [&](const auto& bx) {
        return bx.min[0] <= x1 && bx.max[0] >= x0 && bx.min[1] <= y1 && bx.max[1] >= y0 && bx.min[2] <= z1 &&
               bx.max[2] >= z0 && (bx.group & mask) && (group & bx.mask);
    };
    if (_sliceCount > 0) {
        int first = SliceOf(min[_sliceAxis]), last = SliceOf(max[_sliceAxis]);
        // A box in several slices is reported from the first one both share: every box in
        // the first slice, and in a later one only the boxes that start there.
        const Item* data = _items.data();
        for (uint32_t i = _sliceStart[size_t(first)], e = _sliceStart[size_t(first) + 1]; i < e; ++i)
            if (overlaps(data[i])) _hits.push_back(&_boxes[data[i].box]);
        for (int sl = first + 1; sl <= last; ++sl)
            for (uint32_t i = _sliceStart[size_t(sl)], e = _sliceStart[size_t(sl) + 1]; i < e; ++i)
                if (data[i].firstSlice == sl && overlaps(data[i])) _hits.push_back(&_boxes[data[i].box]);
    }
    for (const Box& bx : _bigBoxes)
        if (overlaps(bx)) _hits.push_back(&bx);
    return _hits;
}
