// Bots that steer a headless run through the real input path (scripted touches on the
// headless host): "straight" never touches, "seeker" goes for captives and weak columns, keeps
// clear of obstacles and the road edges and uses its skills when columns or a fighting horde
// stand ahead; "seeker-noskill" steers the same and keeps its skills. Used by squadrun-sim, tests and
// benchmarks.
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

    // True when the bot wants to use its first skill now; its finger is already lifted, so the
    // screen runner can tap the skill button and then call SkillUsed.
    [[nodiscard]] virtual bool WantsSkill() const { return false; }
    virtual void SkillUsed() {}
};
