// A short ribbon behind a moving object (bullets): the positions of the last `time` seconds,
// `width` wide, fading from `color` to transparent at the tail. Keeps a fixed ring of points.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Render/EnabledList.h"

#include <array>

class TrailRenderer : public Component {
public:
    TrailRenderer() = default;

    static constexpr int kMaxPoints = 12;

    float time = 0.15f;
    float width = 0.1f;
    Color color = Color::white();

    struct Point {
        Vector3 position;
        float time;
    };
    // Oldest first.
    [[nodiscard]] int pointCount() const { return _count; }
    [[nodiscard]] const Point& point(int i) const { return _points[(_head + i) % kMaxPoints]; }
    // Forgets the ribbon (pooled bullets call this when they respawn somewhere else).
    void Clear() { _count = _head = 0; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override; // records this frame's position, drops points older than `time`

    [[nodiscard]] static const EnabledList<TrailRenderer>& enabledTrails() {
        return EnabledList<TrailRenderer>::Of();
    }

private:
    std::array<Point, kMaxPoints> _points{};
    int _head = 0;
    int _count = 0;
    EnabledList<TrailRenderer>::Slot _listSlot;
};
