/*
 * Records an object's recent positions in a fixed ring, one per LateUpdate, with _head at the
 * oldest.
 */
#include "Platform/Render/TrailRenderer.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

void TrailRenderer::OnEnable() {
    _listSlot.Join(this);
    Clear();
}

void TrailRenderer::OnDisable() {
    _listSlot.Leave();
}

void TrailRenderer::LateUpdate() {
    float now = Time::time;
    while (_count > 0 && now - point(0).time > time) {
        _head = (_head + 1) % kMaxPoints;
        --_count;
    }
    Point p{transform()->position(), now};
    if (_count == kMaxPoints) { // full: the oldest point makes room
        _head = (_head + 1) % kMaxPoints;
        --_count;
    }
    // With _head 10 and _count 5, the new point lands in slot 15 % 12 = 3.
    _points[(_head + _count) % kMaxPoints] = p;
    ++_count;
}
