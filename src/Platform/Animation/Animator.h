// Animation controller component: named states playing keyframed clips, transitions taken
// on triggers/bools/floats or at exit times, and clip events sent as messages to its object.
// Advanced by AnimatorSystem in frame step 5, after tweens. The controller lives in its fields.
#pragma once

#include "Platform/Animation/AnimatorState.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Animator : public Component {
public:
    using PropertySetter = std::function<void(GameObject* target, float value)>;

    Animator();

    std::string defaultState; // empty: the first state
    float speed = 1;
    bool unscaledTime = false; // true: plays on the real clock, ignoring Time::timeScale
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] bool GetBool(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name);
    // Switches to `state` at once, at `normalizedTime` of its clip.
    void Play(std::string_view state, float normalizedTime = 0);

    [[nodiscard]] bool HasState(std::string_view state) const;
    // Empty before the first frame or when there are no states.
    [[nodiscard]] std::string_view currentState() const;
    [[nodiscard]] float stateTime() const { return _time; } // seconds into the current pass
    [[nodiscard]] float normalizedTime() const;             // passes done plus the fraction of this one

    // Re-reads states and transitions after code changed them; resets to the default state.
    void Rebind();

    // A named hook that tracks with property Custom drive (render and UI layers register
    // their material and widget properties here).
    static void RegisterProperty(std::string name, PropertySetter setter);

    // Called by AnimatorSystem once per frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class ParamKind : unsigned char { Trigger, Bool, Float };
    struct Param {
        std::string name;
        ParamKind kind;
        float value = 0;
    };
    struct Binding {
        std::string path;
        Ref<Transform> target;
        Vector3 euler;
        bool rotated = false; // touched by a rotation track this frame
        // The rotation last built from euler, kept by axis: a bone swinging on one axis
        // costs one sine a frame, not three.
        Vector3 builtEuler;
        Quaternion yaw, pitch, roll, yawPitch, built;
        bool hasBuilt = false;
    };
    struct TrackBinding {
        int binding = -1;
        int hook = -1;
        int segment = 0; // the curve's key segment last sampled; < 0: keys out of order
    };
    struct TransitionIndex {
        int from = -1; // -1: any state
        int to = -1;
        int param = -1;
        bool valid = false;
    };
    // What ApplyPose and TakeTransition walk for one state, in the flat lists below.
    struct StateIndex {
        int firstTrack = 0;       // in _tracks
        int firstRotated = 0;     // in _rotated: bindings this state's rotation tracks drive
        int firstTransition = 0;  // in _candidates: the transitions that may leave it, in order
        bool waitsOnTime = false; // one of them has an exit time
    };

    void Build();
    void EnsureBuilt() {
        if (!_built) Build();
    }
    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int FindParam(std::string_view name) const;
    Param* ParamFor(std::string_view name, ParamKind kind, const char* what);
    void SetParam(Param& p, float value);
    void Enter(int state, float time);
    bool TakeTransition();
    [[nodiscard]] bool ConditionHolds(const AnimatorTransition& t, const TransitionIndex& ix) const;
    // Fires events in (from, to] of the current state (from < 0 includes time 0). False when an
    // event changed the state or stopped this animator.
    bool FireEvents(float from, float to);
    void ApplyPose();
    void Rotate(Binding& b);

    bool _built = false;
    int _current = -1;
    float _time = 0;
    float _eventCursor = -1; // events after this time are still to fire in this pass
    int _passes = 0;
    uint32_t _serial = 0; // changes on every state entry, so event loops notice a switch
    std::vector<Param> _params;
    std::vector<Binding> _bindings;
    std::vector<TrackBinding> _tracks;   // flat, state by state
    std::vector<int> _rotated;           // flat, state by state
    std::vector<int> _candidates;        // flat, state by state
    std::vector<StateIndex> _stateIndex; // one per state, and one past the last
    std::vector<TransitionIndex> _transitionIndex;
    // No transition can fire until a parameter is set or the state changes: the last check
    // found none, and none of the current state's waits on an exit time.
    bool _transitionsSettled = false;
    int _systemSlot = -1;

    friend class AnimatorSystem;
};
