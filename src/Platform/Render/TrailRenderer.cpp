#include "Platform/Render/TrailRenderer.h"

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace {
EnabledList<TrailRenderer>& List() {
    static EnabledList<TrailRenderer> list;
    return list;
}
} // namespace

TrailRenderer::~TrailRenderer() {
    List().Remove(_listSlot);
}

void TrailRenderer::OnEnable() {
    List().Add(this, _listSlot);
    Clear();
}

void TrailRenderer::OnDisable() {
    List().Remove(_listSlot);
}

const EnabledList<TrailRenderer>& TrailRenderer::enabledTrails() {
    return List();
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
    _points[(_head + _count) % kMaxPoints] = p;
    ++_count;
}
