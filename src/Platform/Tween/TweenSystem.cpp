// The tween pool: creation, the per-frame walk, kills and the sweep that recycles slots.
// Slots are only recycled after a walk, so a kill or a new tween inside a callback never
// reuses a slot the walk has yet to visit.
#include "Platform/Tween/TweenSystem.h"

#include "Platform/Core/Object.h"
#include "Platform/Core/Transform.h"

#include <cassert>
#include <cmath>

namespace {
// Keeps tweens in reusable slots and moves them forward once per frame. Create takes a free slot
// and appends it to the active list; Animate walks that list, and Advance spends the delay,
// captures the start value, eases the elapsed time and writes the result to a transform or a
// custom setter. Ending a tween only marks its slot dead and raises the generation; Sweep later
// drops the entry and frees the slot. User callbacks can create or kill tweens at almost any
// point, so code that runs after one looks slots up again and compares generations.
int ComponentCount(TweenKind kind) {
    switch (kind) {
    case TweenKind::Float:
        return 1;
    case TweenKind::Vector2:
        return 2;
    case TweenKind::Vector3:
        return 3;
    case TweenKind::Quaternion:
    case TweenKind::Color:
        return 4;
    }
    return 4;
}
} // namespace

TweenSystem::TweenSystem() {
    // A column breaking plays a few dozen tweens at once; a busy screen a hundred or so.
    constexpr uint32_t kSlots = 512;
    // One more than kSlots because index 0 is taken: _slots already holds its null entry from the
    // member initializer, and _extras gets an empty pointer to stay parallel with it.
    _slots.reserve(kSlots + 1);
    _extras.reserve(kSlots + 1);
    _free.reserve(kSlots + 1);
    _active.reserve(kSlots + 1);
    _extras.emplace_back(); // slot 0 is the null handle
    for (uint32_t i = 1; i <= kSlots; ++i) {
        _slots.emplace_back();
        _extras.push_back(std::make_unique<Extras>());
    }
    // Handed out lowest first, as slots made on demand would be.
    for (uint32_t i = kSlots; i >= 1; --i)
        _free.push_back(i);
}

Tween TweenSystem::Create(Object* target, TweenKind kind, TweenChannel channel, const TweenValue& to,
                          float duration, Getter getter, Setter setter) {
    // CaptureStart and WriteValue static_cast the target to Transform for these channels and rely
    // on this condition.
    assert((channel == TweenChannel::Custom || dynamic_cast<Transform*>(target)) &&
           "transform tweens need a Transform target");
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        _extras.push_back(std::make_unique<Extras>());
        _free.reserve(_slots.capacity()); // every slot can be free at once
    }
    Slot& s = _slots[index];
    // The generation has to survive the reset. Release raised it when the previous tween ended,
    // and putting it back to 1 could make an old handle match the new tween.
    uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.live = true;
    s.kind = kind;
    s.channel = channel;
    s.end = to;
    // Negative and NaN durations become 0 as well. With a finite loop count, such a tween finishes
    // on its first step after the delay.
    s.duration = duration > 0 ? duration : 0;
    if (target) {
        s.targetIndex = target->handleIndex();
        s.targetGeneration = target->handleGeneration();
    }
    Extras& x = *_extras[index];
    x.getter = std::move(getter);
    x.setter = std::move(setter);
    // The callbacks and curve need no reset here, because Sweep cleared them before it put the
    // slot on the free list.
    x.delay = 0;
    _active.push_back({index, generation});
    ++_activeCount;
    return Tween(index, generation);
}

TweenSystem::Slot* TweenSystem::Find(const Tween& t) {
    // A default-constructed handle has index 0 and so never finds a slot.
    if (t.index() == 0 || t.index() >= _slots.size()) return nullptr;
    Slot& s = _slots[t.index()];
    return s.live && s.generation == t.generation() ? &s : nullptr;
}

Object* TweenSystem::ResolveTarget(const Slot& s) const {
    Object* o = Object::Resolve(s.targetIndex, s.targetGeneration);
    return o && o->IsAlive() ? o : nullptr;
}

// Splits elapsed time into a pass number and a position within that pass, then eases the position.
// With yoyo, a duration of 2 and elapsed = 2.5, q is 1.25, so this is pass 1 at 0.25, running
// backwards at t = 0.75. A finished tween uses the end of its last pass, so a yoyo of 2 loops ends
// on its start value.
[[gnu::always_inline]] inline float TweenSystem::EasedAt(const Slot& s, float elapsed, bool finished) const {
    int loop = 0;
    float u = 1;
    if (finished) {
        loop = s.loops > 0 ? s.loops - 1 : 0; // endless loops complete on their end value
    } else if (s.duration > 0) {
        float q = elapsed / s.duration;
        float whole = std::floor(q);
        loop = static_cast<int>(whole);
        u = q - whole;
    }
    float t = (s.loopType == LoopType::Yoyo && (loop & 1)) ? 1 - u : u;
    // The slot's index is recovered from its address, so s must be an element of _slots and not a
    // copy. A curve need not reach 1 at its end; the tween then finishes on whatever value the
    // curve gives there.
    return s.useCurve ? _extras[&s - _slots.data()]->curve.Evaluate(t) : Easing::Evaluate(s.ease, t);
}

void TweenSystem::CaptureStart(uint32_t index) {
    Slot& s = _slots[index];
    s.started = true;
    // A start value given through From must not be overwritten by the target's current one.
    if (s.hasFrom) return;
    if (s.channel == TweenChannel::Custom) {
        if (const Getter& get = _extras[index]->getter) get(s.start);
        return;
    }
    auto* tr = static_cast<Transform*>(ResolveTarget(s));
    if (!tr) return;
    switch (s.channel) {
    case TweenChannel::Position:
        s.start = TweenValue::Of(tr->position());
        break;
    case TweenChannel::LocalPosition:
        s.start = TweenValue::Of(tr->localPosition());
        break;
    case TweenChannel::PositionX:
        s.start = TweenValue::Of(tr->position().x);
        break;
    case TweenChannel::PositionY:
        s.start = TweenValue::Of(tr->position().y);
        break;
    case TweenChannel::PositionZ:
        s.start = TweenValue::Of(tr->position().z);
        break;
    case TweenChannel::LocalPositionX:
        s.start = TweenValue::Of(tr->localPosition().x);
        break;
    case TweenChannel::LocalPositionY:
        s.start = TweenValue::Of(tr->localPosition().y);
        break;
    case TweenChannel::LocalPositionZ:
        s.start = TweenValue::Of(tr->localPosition().z);
        break;
    case TweenChannel::Rotation:
        s.start = TweenValue::Of(tr->rotation());
        break;
    case TweenChannel::LocalRotation:
        s.start = TweenValue::Of(tr->localRotation());
        break;
    case TweenChannel::LocalScale:
        s.start = TweenValue::Of(tr->localScale());
        break;
    case TweenChannel::Custom:
        break;
    }
}

// The eased factor may lie outside 0..1, as with back easings, and is then extrapolated: from 0 to
// 10 at 1.1 writes 11. Rotations use the unclamped slerp for the same reason.
[[gnu::always_inline]] inline void TweenSystem::Write(uint32_t index, Object* target, float eased) {
    const Slot& s = _slots[index];
    TweenValue v;
    if (s.kind == TweenKind::Vector3) { // the common case, unrolled
        v.v[0] = s.start.v[0] + (s.end.v[0] - s.start.v[0]) * eased;
        v.v[1] = s.start.v[1] + (s.end.v[1] - s.start.v[1]) * eased;
        v.v[2] = s.start.v[2] + (s.end.v[2] - s.start.v[2]) * eased;
    } else if (s.kind == TweenKind::Quaternion) {
        v = TweenValue::Of(
            Quaternion::SlerpUnclamped(s.start.As<Quaternion>(), s.end.As<Quaternion>(), eased));
    } else {
        for (int c = 0, n = ComponentCount(s.kind); c < n; ++c)
            v.v[c] = s.start.v[c] + (s.end.v[c] - s.start.v[c]) * eased;
    }
    WriteValue(index, target, v);
}

[[gnu::always_inline]] inline void TweenSystem::WriteValue(uint32_t index, Object* target,
                                                           const TweenValue& v) {
    const Slot& s = _slots[index];
    if (s.channel == TweenChannel::Custom) {
        if (const Setter& set = _extras[index]->setter) set(v);
        return;
    }
    auto* tr = static_cast<Transform*>(target);
    if (!tr) return;
    // Starts from the target's vector as it is at write time and replaces one coordinate, so
    // separate X and Y tweens on the same transform do not undo each other.
    auto withAxis = [&](Vector3 p, int axis) {
        (&p.x)[axis] = v.v[0];
        return p;
    };
    switch (s.channel) {
    case TweenChannel::Position:
        tr->SetPosition(v.As<Vector3>());
        break;
    case TweenChannel::LocalPosition:
        tr->SetLocalPosition(v.As<Vector3>());
        break;
    case TweenChannel::PositionX:
        tr->SetPosition(withAxis(tr->position(), 0));
        break;
    case TweenChannel::PositionY:
        tr->SetPosition(withAxis(tr->position(), 1));
        break;
    case TweenChannel::PositionZ:
        tr->SetPosition(withAxis(tr->position(), 2));
        break;
    case TweenChannel::LocalPositionX:
        tr->SetLocalPosition(withAxis(tr->localPosition(), 0));
        break;
    case TweenChannel::LocalPositionY:
        tr->SetLocalPosition(withAxis(tr->localPosition(), 1));
        break;
    case TweenChannel::LocalPositionZ:
        tr->SetLocalPosition(withAxis(tr->localPosition(), 2));
        break;
    case TweenChannel::Rotation:
        tr->SetRotation(v.As<Quaternion>());
        break;
    case TweenChannel::LocalRotation:
        tr->SetLocalRotation(v.As<Quaternion>());
        break;
    case TweenChannel::LocalScale:
        tr->SetLocalScale(v.As<Vector3>());
        break;
    case TweenChannel::Custom:
        break;
    }
}

[[gnu::always_inline]] inline void TweenSystem::Advance(uint32_t index, float scaledDt, float unscaledDt) {
    Slot* s = &_slots[index];
    if (s->paused) return;
    Object* target = nullptr;
    if (s->targetIndex != 0 && !(target = ResolveTarget(*s))) {
        Release(index); // the target is gone: no value, no callback
        return;
    }
    float step = s->unscaled ? unscaledDt : scaledDt;
    if (s->delayLeft > 0) {
        s->delayLeft -= step;
        if (s->delayLeft > 0) return;
        // Time left over after the delay counts towards the first pass: a delay of 0.1 and a step
        // of 0.25 start the tween 0.15 seconds in.
        step = -s->delayLeft;
        s->delayLeft = 0;
    }
    if (!s->started) {
        CaptureStart(index);
        // A custom getter may have created tweens and made _slots reallocate, which would leave
        // the old pointer dangling.
        s = &_slots[index];
    }
    s->elapsed += step;
    bool finished = s->loops > 0 && s->elapsed >= s->duration * static_cast<float>(s->loops);
    // Endless loops keep their clock within one yoyo cycle so it never loses precision.
    if (s->loops < 0 && s->duration > 0 && s->elapsed >= 2 * s->duration)
        s->elapsed = std::fmod(s->elapsed, 2 * s->duration);
    // Copied before the write, because a custom setter can kill this tween or grow the pool. A
    // changed generation afterwards means the tween has ended, so neither callback may run from
    // here.
    uint32_t generation = s->generation;
    bool hasUpdate = s->hasUpdate;
    Write(index, target, EasedAt(*s, s->elapsed, finished));
    if (hasUpdate && _slots[index].generation == generation) _extras[index]->onUpdate();
    if (finished && _slots[index].generation == generation) Finish(index, true);
}

void TweenSystem::Animate(float scaledDt, float unscaledDt) {
    // Tweens started during the walk (by callbacks) take their first step next frame.
    size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied rather than referenced, since a callback that creates a tween can reallocate
        // _active.
        ActiveEntry e = _active[i];
        // The generation check skips tweens killed earlier in the same walk, whose entries stay in
        // the list until the sweep.
        if (_slots[e.index].generation == e.generation && _slots[e.index].live)
            Advance(e.index, scaledDt, unscaledDt);
    }
    if (_released > 0) Sweep();
}

void TweenSystem::SetFrom(uint32_t index, TweenKind kind, const TweenValue& value) {
    Slot& s = _slots[index];
    assert(kind == s.kind && "From value of another type than the tween animates");
    if (kind != s.kind) return;
    s.start = value;
    s.hasFrom = true;
    // Counts as captured, so Advance will not read the target when the delay ends.
    s.started = true;
    Object* target = ResolveTarget(s);
    if (s.targetIndex != 0 && !target) return;
    WriteValue(index, target, value);
}

void TweenSystem::RestartSlot(uint32_t index) {
    Slot& s = _slots[index];
    s.paused = false;
    s.elapsed = 0;
    s.delayLeft = _extras[index]->delay;
    Object* target = ResolveTarget(s);
    // The start value captured earlier is reused, not read again. A tween that never started has
    // nothing to put back and will capture its start as usual.
    if (s.started && (s.targetIndex == 0 || target)) WriteValue(index, target, s.start);
}

void TweenSystem::KillSlot(uint32_t index, bool complete) {
    if (!complete) return Release(index);
    Slot* s = &_slots[index];
    uint32_t generation = s->generation;
    if (Object* target = ResolveTarget(*s); s->targetIndex == 0 || target) {
        // Write interpolates from the start value, and a tween killed during its delay may not
        // have one yet.
        if (!s->started) CaptureStart(index);
        s = &_slots[index];
        Write(index, target, EasedAt(*s, s->elapsed, true));
        if (_slots[index].generation != generation) return; // the setter killed it
    }
    Finish(index, true);
}

void TweenSystem::Finish(uint32_t index, bool runCallback) {
    // Released before the callback runs, so inside it the handle already reads as dead and killing
    // the same target again skips this tween.
    Release(index);
    // The slot is not recycled before the sweep, so the callback's storage stays put even if
    // it starts new tweens.
    if (runCallback && _extras[index]->onComplete) _extras[index]->onComplete();
}

void TweenSystem::Release(uint32_t index) {
    Slot& s = _slots[index];
    if (!s.live) return;
    s.live = false;
    // Invalidates every outstanding handle and the active entry at once. The live check above
    // keeps a second release from raising the generation or changing the counters again.
    ++s.generation;
    --_activeCount;
    ++_released;
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    // Copied up front so that the loop does not touch target again; a completion callback might
    // destroy it.
    uint32_t ti = target->handleIndex(), tg = target->handleGeneration();
    int killed = 0;
    // Tweens that completion callbacks start on the same target survive this kill.
    size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        ActiveEntry e = _active[i];
        const Slot& s = _slots[e.index];
        if (!s.live || s.generation != e.generation || s.targetIndex != ti || s.targetGeneration != tg)
            continue;
        KillSlot(e.index, complete);
        ++killed;
    }
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        ActiveEntry e = _active[i];
        if (_slots[e.index].live && _slots[e.index].generation == e.generation) KillSlot(e.index, complete);
    }
}

// Compacts the active list in place, keeping the order of the survivors. It must not run during a
// walk, since it moves entries and frees slots the walk may still reach.
void TweenSystem::Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        ActiveEntry e = _active[i];
        const Slot& s = _slots[e.index];
        if (s.live && s.generation == e.generation) {
            _active[kept++] = e;
            continue;
        }
        Extras& x = *_extras[e.index];
        // Clearing the functions here destroys whatever they captured instead of holding it until
        // the slot is reused.
        x.getter = nullptr;
        x.setter = nullptr;
        x.onComplete = nullptr;
        x.onUpdate = nullptr;
        x.curve.keys.clear();
        _free.push_back(e.index);
    }
    _active.resize(kept);
    _released = 0;
}
