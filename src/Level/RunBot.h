// Bots that steer a headless run through the real input path (scripted touches on the
// headless host): "straight" never touches, "seeker" goes for captives and weak columns and
// keeps clear of obstacles and the road edges. Used by squadrun-sim, tests and benchmarks.
#pragma once

#include <memory>
#include <string_view>

class HeadlessApp;

class RunBot {
public:
    virtual ~RunBot() = default;

    // nullptr for an unknown name.
    [[nodiscard]] static std::unique_ptr<RunBot> Make(std::string_view name);

    // The run has just started (the road is built).
    virtual void Begin(HeadlessApp& /*app*/) {}
    // Before each frame while the run has no result: script this frame's touches.
    virtual void Steer(HeadlessApp& /*app*/) {}
    // The run has a result: lift any finger.
    virtual void End(HeadlessApp& /*app*/) {}
};
