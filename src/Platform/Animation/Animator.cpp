// Animator: parameter bookkeeping, transitions, clip time with events, and the pose.
#include "Platform/Animation/Animator.h"

#include "Platform/Animation/AnimatorSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SameBits.h"
#include "Platform/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Plays an animator's states: Build turns the authored states and transitions into flat index
// lists, and Advance then runs one frame from them. A frame first tries a transition, then moves
// the clip time, writes the pose to the bound transforms and hooks, and sends the events that were
// passed. Setters and Play build on demand, so they work before the first frame. Events run
// foreign code in mid-step, so a serial number that changes on each state entry tells the loops
// when to stop. Custom tracks reach their setters through the hook list here.
struct Hook {
    std::string name;
    Animator::PropertySetter setter;
};
// Track bindings store an index into this list, so entries must keep their position: add at the
// end, and do not remove or reorder.
std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks; // process-wide, filled at start-up
    return hooks;
}

// A frame that spans more passes of a looping clip than this only plays the last ones; a
// hitch of seconds on a tiny clip must not spin.
constexpr int kMaxPassesPerFrame = 64;
} // namespace

// The frame step comes from AnimatorSystem calling Advance.
Animator::Animator() {
    SkipFrameCallbacks();
}

// A known name gets its setter replaced in place, so animators already built use the new one. A
// name registered after an animator was built stays unbound there until Rebind.
void Animator::RegisterProperty(std::string name, PropertySetter setter) {
    for (Hook& h : Hooks())
        if (h.name == name) return void(h.setter = std::move(setter));
    Hooks().push_back({std::move(name), std::move(setter)});
}

void Animator::OnEnable() {
    Engine::Current().System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    // Unlike OnEnable this accepts that there is no system, in which case there is nothing to
    // leave.
    if (AnimatorSystem* sys = Engine::Current().FindSystem<AnimatorSystem>()) sys->Remove(this);
}

// Parameters are made anew, so every trigger, bool and float falls back to 0 along with the state.
void Animator::Rebind() {
    _built = false;
    Build();
}

// Lays out tracks, rotated bindings and transition candidates state by state. State i owns the
// entries from its own start in _stateIndex up to the start stored for i + 1. The lists mirror
// states and transitions by position, so editing those vectors calls for Rebind before the next
// step.
void Animator::Build() {
    _built = true;
    const char* owner = gameObject() ? gameObject()->name.c_str() : "?";
    _params.clear();
    _bindings.clear();
    _tracks.clear();
    _rotated.clear();
    _candidates.clear();
    _stateIndex.clear();
    _transitionIndex.clear();
    _transitionsSettled = false;

    for (const AnimatorState& s : states) {
        StateIndex si;
        si.firstTrack = static_cast<int>(_tracks.size());
        si.firstRotated = static_cast<int>(_rotated.size());
        _stateIndex.push_back(si);
        for (const AnimationTrack& track : s.clip.tracks) {
            TrackBinding tb;
            // Marks the curve for ApplyPose, which then evaluates it without a remembered segment.
            if (!track.curve.InOrder()) tb.segment = -1;
            // One binding serves a path across all states, so tracks that turn different axes of
            // the same child share one set of Euler angles.
            auto it = std::find_if(_bindings.begin(), _bindings.end(),
                                   [&](const Binding& b) { return b.path == track.path; });
            if (it == _bindings.end()) {
                Binding b;
                b.path = track.path;
                Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
                // The binding is kept with a null target, so the track keeps its slot and
                // ApplyPose skips it. Later tracks with this path find the binding and log nothing
                // more.
                if (!t)
                    Log::Errorf("[Animation] %s: state \"%s\": no child \"%s\"", owner, s.name.c_str(),
                                track.path.c_str());
                b.target = t;
                // Axes without a track keep their starting angle: a child at (10, 20, 30) with
                // just a Z track stays at 10 and 20 on the others.
                if (t) b.euler = t->localEulerAngles();
                _bindings.push_back(std::move(b));
                // The push may have moved the vector's storage, so the iterator is taken again.
                it = _bindings.end() - 1;
            }
            tb.binding = static_cast<int>(it - _bindings.begin());
            if (track.property == AnimatedProperty::Custom) {
                auto& hooks = Hooks();
                auto h = std::find_if(hooks.begin(), hooks.end(),
                                      [&](const Hook& x) { return x.name == track.custom; });
                // The hook index stays -1 for an unknown name, and ApplyPose passes over the
                // track.
                if (h == hooks.end())
                    Log::Errorf("[Animation] %s: state \"%s\": no property hook \"%s\"", owner,
                                s.name.c_str(), track.custom.c_str());
                else
                    tb.hook = static_cast<int>(h - hooks.begin());
            }
            _tracks.push_back(tb);
            // Relies on the three Euler enumerators standing next to each other.
            bool rotation = track.property >= AnimatedProperty::LocalEulerX &&
                            track.property <= AnimatedProperty::LocalEulerZ;
            if (rotation) _rotated.push_back(tb.binding);
        }
        // Rotations are set in binding order, once per binding.
        auto first = _rotated.begin() + _stateIndex.back().firstRotated;
        // unique drops just neighbouring repeats, hence the sort: bindings 2, 0, 2 become 0, 2.
        std::sort(first, _rotated.end());
        _rotated.erase(std::unique(first, _rotated.end()), _rotated.end());
    }

    for (const AnimatorTransition& t : transitions) {
        TransitionIndex ix;
        ix.from = t.from.empty() ? -1 : FindState(t.from);
        ix.to = FindState(t.to);
        // An index of -1 in from stands both for any state and for a name not found, so the
        // authored string has to be checked to tell them apart.
        ix.valid = ix.to >= 0 && (t.from.empty() || ix.from >= 0);
        if (!ix.valid)
            Log::Errorf("[Animation] %s: transition \"%s\" -> \"%s\" names a missing state", owner,
                        t.from.c_str(), t.to.c_str());
        if (t.parameter.empty()) {
            // With neither a condition nor an exit time it would be taken as soon as it was
            // tested; from any state an exit time alone is not accepted either.
            if (!t.hasExitTime || t.from.empty()) {
                Log::Errorf(
                    "[Animation] %s: transition to \"%s\" has no condition and no exit time from a state",
                    owner, t.to.c_str());
                ix.valid = false;
            }
        } else {
            // Parameters are not declared anywhere else: the first transition to name one creates
            // it, with the kind its mode implies and the value 0. Setting a name that no
            // transition uses therefore ends in a warning.
            ParamKind kind = t.mode == AnimatorConditionMode::Trigger ? ParamKind::Trigger
                             : (t.mode == AnimatorConditionMode::If || t.mode == AnimatorConditionMode::IfNot)
                                 ? ParamKind::Bool
                                 : ParamKind::Float;
            ix.param = FindParam(t.parameter);
            if (ix.param < 0) {
                ix.param = static_cast<int>(_params.size());
                _params.push_back({t.parameter, kind, 0});
            } else if (_params[ix.param].kind != kind) {
                Log::Errorf("[Animation] %s: parameter \"%s\" is used as two kinds", owner,
                            t.parameter.c_str());
                // The first use keeps its kind; this later transition is dropped.
                ix.valid = false;
            }
        }
        // Pushed for invalid transitions too, so that positions match those in transitions.
        _transitionIndex.push_back(ix);
    }

    // Each state's candidates in the order TakeTransition tries them: any-state transitions
    // first (less those that may not restart it), then its own.
    for (size_t s = 0; s < states.size(); ++s) {
        StateIndex& si = _stateIndex[s];
        si.firstTransition = static_cast<int>(_candidates.size());
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < transitions.size(); ++i) {
                const TransitionIndex& ix = _transitionIndex[i];
                // Must come before the test on from, as a missing source state also left -1 there
                // and would pass for any state.
                if (!ix.valid) continue;
                if (pass == 0 ? ix.from != -1 : ix.from != static_cast<int>(s)) continue;
                if (pass == 0 && ix.to == static_cast<int>(s) && !transitions[i].canTransitionToSelf)
                    continue;
                _candidates.push_back(static_cast<int>(i));
                si.waitsOnTime = si.waitsOnTime || transitions[i].hasExitTime;
            }
    }
    // The extra entry past the last state gives that state an end to its ranges.
    StateIndex end;
    end.firstTrack = static_cast<int>(_tracks.size());
    end.firstRotated = static_cast<int>(_rotated.size());
    end.firstTransition = static_cast<int>(_candidates.size());
    _stateIndex.push_back(end);

    int first = defaultState.empty() ? 0 : FindState(defaultState);
    if (first < 0) {
        Log::Errorf("[Animation] %s: no default state \"%s\"", owner, defaultState.c_str());
        first = 0;
    }
    // With no states this stays at -1, which Advance takes as nothing to play.
    _current = -1;
    if (!states.empty()) Enter(first, 0);
}

// When two states share a name, the first one is found.
int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParam(std::string_view name) const {
    for (size_t i = 0; i < _params.size(); ++i)
        if (_params[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view state) const {
    return FindState(state) >= 0;
}

std::string_view Animator::currentState() const {
    return _current >= 0 && _current < static_cast<int>(states.size())
               ? std::string_view(states[_current].name)
               : std::string_view();
}

// Three full passes and 0.5 s into a 2 s clip give 3.25. A clip of zero length counts as a
// finished pass, so an exit time of 1 is met at once.
float Animator::normalizedTime() const {
    if (_current < 0) return 0;
    float length = states[_current].clip.Length();
    return static_cast<float>(_passes) + (length > 0 ? _time / length : 1.0f);
}

// Builds first, since the parameter list comes from the transitions. A name that is unknown or of
// another kind gives null: setters then do nothing and getters return false or 0.
Animator::Param* Animator::ParamFor(std::string_view name, ParamKind kind, const char* what) {
    EnsureBuilt();
    int i = FindParam(name);
    if (i < 0 || _params[i].kind != kind) {
        Log::Warningf("[Animation] %s: no %s parameter \"%.*s\"", gameObject()->name.c_str(), what,
                      static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return &_params[i];
}

// The trigger stays set over frames until a transition consumes it or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = ParamFor(name, ParamKind::Trigger, "trigger")) SetParam(*p, 1);
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = ParamFor(name, ParamKind::Trigger, "trigger")) SetParam(*p, 0);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamFor(name, ParamKind::Bool, "bool")) SetParam(*p, value ? 1.0f : 0.0f);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = ParamFor(name, ParamKind::Float, "float")) SetParam(*p, value);
}
void Animator::SetParam(Param& p, float value) {
    p.value = value;
    // Without this Advance would go on skipping the transition check and miss the new value.
    _transitionsSettled = false;
}
bool Animator::GetBool(std::string_view name) {
    Param* p = ParamFor(name, ParamKind::Bool, "bool");
    return p && p->value != 0;
}
float Animator::GetFloat(std::string_view name) {
    Param* p = ParamFor(name, ParamKind::Float, "float");
    return p ? p->value : 0;
}

// The start is clamped to 0..1 of the clip, so 0.25 of a 2 s clip enters at 0.5 s. Parameters are
// left alone, and a pending trigger can still move the state on at the next step.
void Animator::Play(std::string_view state, float normalized) {
    EnsureBuilt();
    int i = FindState(state);
    if (i < 0) {
        Log::Errorf("[Animation] %s: no state \"%.*s\"", gameObject()->name.c_str(),
                    static_cast<int>(state.size()), state.data());
        return;
    }
    float length = states[i].clip.Length();
    Enter(i, std::clamp(normalized, 0.0f, 1.0f) * length);
}

void Animator::Enter(int state, float time) {
    _current = state;
    _time = time;
    _passes = 0;
    // Events at the entry time itself fire on the first step.
    _eventCursor = time > 0 ? time : -1;
    // Also changes when a state is entered again from itself, which comparing state indexes would
    // miss.
    ++_serial;
    _transitionsSettled = false;
}

bool Animator::ConditionHolds(const AnimatorTransition& t, const TransitionIndex& ix) const {
    // Exit time and parameter must both hold. Passes are counted in, so on a looping clip an exit
    // time of 1 stays reached from the end of the first pass on.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    if (ix.param < 0) return true;
    float v = _params[ix.param].value;
    switch (t.mode) {
    case AnimatorConditionMode::Trigger:
    case AnimatorConditionMode::If:
        return v != 0;
    case AnimatorConditionMode::IfNot:
        return v == 0;
    case AnimatorConditionMode::Greater:
        // Both comparisons are strict: a value equal to the threshold satisfies neither Greater
        // nor Less.
        return v > t.threshold;
    case AnimatorConditionMode::Less:
        return v < t.threshold;
    }
    return false;
}

// Takes at most one transition a call, the first candidate that holds, so chained states need a
// frame each.
bool Animator::TakeTransition() {
    // Any-state transitions win over the current state's own, as listed.
    const StateIndex& si = _stateIndex[_current];
    int end = _stateIndex[_current + 1].firstTransition;
    for (int c = si.firstTransition; c < end; ++c) {
        int i = _candidates[c];
        const AnimatorTransition& t = transitions[i];
        const TransitionIndex& ix = _transitionIndex[i];
        if (!ConditionHolds(t, ix)) continue;
        // Just the trigger of the transition taken is cleared; other triggers stay set for the
        // next state.
        if (ix.param >= 0 && t.mode == AnimatorConditionMode::Trigger) _params[ix.param].value = 0;
        Enter(ix.to, 0);
        return true;
    }
    // With no exit time among the candidates, time alone cannot change the outcome, so Advance may
    // skip the check until SetParam or Enter reopens it.
    _transitionsSettled = !si.waitsOnTime;
    return false;
}

// A transition taken here starts the new state with this same frame's step, so no frame is lost on
// the switch.
void Animator::Advance(float dt) {
    EnsureBuilt();
    if (_current < 0) return;
    // Triggers set during this frame's Update act now; exit times reached last frame too.
    if (!_transitionsSettled) TakeTransition();
    const AnimatorState& state = states[_current];
    float length = state.clip.Length();
    // Negative speeds count as 0: clips hold still and do not run backwards.
    float step = dt * std::max(0.0f, speed) * std::max(0.0f, state.speed);

    float next = _time + step;
    if (state.clip.loop && length > 0) {
        int passes = 0;
        // Each turn plays out the rest of one pass. At 0.4 s in a 0.5 s clip, a step of 1.2 gives
        // 1.6, then 1.1, 0.6 and 0.1: three passes counted, and the pose is taken at 0.1.
        while (next >= length && passes < kMaxPassesPerFrame) {
            // After false the animator may be gone or in another state, so no member may be
            // touched from here on.
            if (!FireEvents(_eventCursor, length)) return;
            next -= length;
            ++_passes;
            ++passes;
            _eventCursor = -1; // a new pass: events at 0 fire again
        }
        // Time left beyond the cap is folded into a single pass; the passes folded away send no
        // events and are not added to _passes.
        if (next >= length) next = std::fmod(next, length);
        _time = next;
    } else {
        // Holds the clip at its end, so the last pose goes on being applied.
        _time = std::min(next, length);
    }
    // The pose goes first: an event that hides or stops the object sees the clip's last values.
    ApplyPose();
    // On false the cursor must stay as it is: a state entered by the event has already set its
    // own.
    if (!FireEvents(_eventCursor, _time)) return;
    _eventCursor = _time;
}

bool Animator::FireEvents(float from, float to) {
    const std::vector<AnimationEvent>& events = states[_current].clip.events;
    if (events.empty()) return true;
    // A weak hold on this object, tested after each message before any member is read.
    Ref<Animator> self(this);
    uint32_t serial = _serial;
    for (size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        bool inWindow = (from < 0 ? e.time >= 0 : e.time > from) && e.time <= to;
        if (!inWindow) continue;
        // Moves the shared cursor just for other callers; this loop goes on with its own from and
        // to.
        _eventCursor = e.time; // a re-entrant Play or a later step must not fire it again
        gameObject()->SendMessage(e.function, e.text);
        // The message may have destroyed or disabled us, or switched the state.
        if (!self || !IsAlive() || !isActiveAndEnabled() || _serial != serial) return false;
    }
    return true;
}

namespace {
// Writes one axis of a local vector. A write that changes nothing is left out: every write
// marks the transform moved, and physics then reads its pose again.
template <class Get, class Set> void SetAxis(Transform* t, int axis, float v, Get get, Set set) {
    // Reads the whole vector and changes one axis, so X, Y and Z tracks on one transform can be
    // applied one after another.
    Vector3 p = (t->*get)();
    // Needs x, y and z to lie side by side in Vector3, and axis to be 0 to 2.
    float& slot = (&p.x)[axis];
    if (SameBits(slot, v)) return;
    slot = v;
    (t->*set)(p);
}
} // namespace

// Writes just what the current state's tracks drive; a property animated by an earlier state and
// not by this one keeps its last value.
void Animator::ApplyPose() {
    const AnimatorState& state = states[_current];
    const StateIndex& si = _stateIndex[_current];
    for (size_t i = 0; i < state.clip.tracks.size(); ++i) {
        const AnimationTrack& track = state.clip.tracks[i];
        // Tracks of all states lie in one list: with firstTrack 3, this clip's second track is
        // entry 4.
        TrackBinding& tb = _tracks[si.firstTrack + static_cast<int>(i)];
        Binding& b = _bindings[tb.binding];
        Transform* t = b.target.Get();
        if (!t) continue;
        float v = tb.segment >= 0 ? track.curve.Evaluate(_time, tb.segment) : track.curve.Evaluate(_time);
        int property = static_cast<int>(track.property);
        switch (track.property) {
        case AnimatedProperty::LocalPositionX:
        case AnimatedProperty::LocalPositionY:
        case AnimatedProperty::LocalPositionZ:
            // The axis is the distance from the X enumerator, so LocalPositionZ gives 2. The order
            // X, Y, Z in the enum must hold.
            SetAxis(t, property - static_cast<int>(AnimatedProperty::LocalPositionX), v,
                    &Transform::localPosition, &Transform::SetLocalPosition);
            break;
        case AnimatedProperty::LocalEulerX:
        case AnimatedProperty::LocalEulerY:
        case AnimatedProperty::LocalEulerZ:
            // Axes are gathered and set together: reading Euler angles back from a rotation
            // can flip them, so the binding keeps its own.
            (&b.euler.x)[property - static_cast<int>(AnimatedProperty::LocalEulerX)] = v;
            b.rotated = true;
            break;
        case AnimatedProperty::LocalScaleX:
        case AnimatedProperty::LocalScaleY:
        case AnimatedProperty::LocalScaleZ:
            SetAxis(t, property - static_cast<int>(AnimatedProperty::LocalScaleX), v, &Transform::localScale,
                    &Transform::SetLocalScale);
            break;
        case AnimatedProperty::Custom:
            // The setter gets the object at the track's path, which may be a child of the
            // animator's.
            if (tb.hook >= 0) Hooks()[tb.hook].setter(t->gameObject(), v);
            break;
        }
    }
    int end = _stateIndex[_current + 1].firstRotated;
    for (int r = si.firstRotated; r < end; ++r) {
        Binding& b = _bindings[_rotated[r]];
        // Stays false when the target was gone and its tracks were skipped.
        if (!b.rotated) continue;
        b.rotated = false;
        Rotate(b);
    }
}

// Quaternion::Euler(euler), rebuilt only on the axes that changed.
void Animator::Rotate(Binding& b) {
    Transform* t = b.target.Get();
    if (!t) return;
    // On the first build the stored parts hold nothing usable, so all three are made even if the
    // angles equal builtEuler's initial values.
    bool fresh = !b.hasBuilt;
    bool yaw = fresh || !SameBits(b.euler.y, b.builtEuler.y);
    bool pitch = fresh || !SameBits(b.euler.x, b.builtEuler.x);
    bool roll = fresh || !SameBits(b.euler.z, b.builtEuler.z);
    if (yaw) b.yaw = Quaternion::AngleAxis(b.euler.y, Vector3::up());
    if (pitch) b.pitch = Quaternion::AngleAxis(b.euler.x, Vector3::right());
    if (roll) b.roll = Quaternion::AngleAxis(b.euler.z, Vector3::forward());
    // Order matters: roll acts first, then pitch, then yaw. When just Z changes, the stored yaw
    // and pitch product is reused, leaving one AngleAxis and one multiplication.
    if (yaw || pitch) b.yawPitch = b.yaw * b.pitch;
    if (yaw || pitch || roll) b.built = b.yawPitch * b.roll;
    b.builtEuler = b.euler;
    b.hasBuilt = true;
    // Compared with the transform's present rotation, not the last one built, so a rotation set by
    // other code is overwritten on the next step even if no angle changed.
    if (!SameBits(b.built, t->localRotation())) t->SetLocalRotation(b.built);
}
