// Template registration of Animator and its controller records. Kept in its own file so
// programs that never load templates do not pull in the registry.
#include "Platform/Animation/AnimationTypes.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Tween/TweenTypes.h"

// Tells the template registry how to read an Animator and the plain records its controller is made
// of. Tween types go first because a track holds an AnimationCurve; then come the two enums, whose
// names templates use as text, and then the records from the innermost outward: tracks and events
// before the clip that lists them, the clip before the state that plays it, and the Animator last.
// Each name is bound to a member pointer, so the string is what template data must spell.
void RegisterAnimationTypes() {
    RegisterTweenTypes(); // curves
    // These strings are kept apart from the enum itself, so a renamed or added enumerator needs
    // its entry changed here as well.
    EnumNames<AnimatedProperty>::Set({{"LocalPositionX", AnimatedProperty::LocalPositionX},
                                      {"LocalPositionY", AnimatedProperty::LocalPositionY},
                                      {"LocalPositionZ", AnimatedProperty::LocalPositionZ},
                                      {"LocalEulerX", AnimatedProperty::LocalEulerX},
                                      {"LocalEulerY", AnimatedProperty::LocalEulerY},
                                      {"LocalEulerZ", AnimatedProperty::LocalEulerZ},
                                      {"LocalScaleX", AnimatedProperty::LocalScaleX},
                                      {"LocalScaleY", AnimatedProperty::LocalScaleY},
                                      {"LocalScaleZ", AnimatedProperty::LocalScaleZ},
                                      {"Custom", AnimatedProperty::Custom}});
    // The mode also settles the kind of parameter in Animator::Build: Trigger makes a trigger, If
    // and IfNot a bool, Greater and Less a float.
    EnumNames<AnimatorConditionMode>::Set({{"Trigger", AnimatorConditionMode::Trigger},
                                           {"If", AnimatorConditionMode::If},
                                           {"IfNot", AnimatorConditionMode::IfNot},
                                           {"Greater", AnimatorConditionMode::Greater},
                                           {"Less", AnimatorConditionMode::Less}});
    TypeRegistry::Record<AnimationTrack>("AnimationTrack", [](TypeBuilder<AnimationTrack>& t) {
        t.Field("path", &AnimationTrack::path)
            .Field("property", &AnimationTrack::property)
            .Field("custom", &AnimationTrack::custom)
            .Field("curve", &AnimationTrack::curve);
    });
    // Events fire in list order within one step, not sorted by time, so the order in the template
    // matters.
    TypeRegistry::Record<AnimationEvent>("AnimationEvent", [](TypeBuilder<AnimationEvent>& t) {
        t.Field("time", &AnimationEvent::time)
            .Field("function", &AnimationEvent::function)
            .Field("text", &AnimationEvent::text);
    });
    // With length left at 0 the clip ends at its last key or event: keys up to 0.5 and an event at
    // 0.8 give 0.8 seconds.
    TypeRegistry::Record<AnimationClip>("AnimationClip", [](TypeBuilder<AnimationClip>& t) {
        t.Field("length", &AnimationClip::length)
            .Field("loop", &AnimationClip::loop)
            .Field("tracks", &AnimationClip::tracks)
            .Field("events", &AnimationClip::events);
    });
    TypeRegistry::Record<AnimatorState>("AnimatorState", [](TypeBuilder<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name)
            .Field("speed", &AnimatorState::speed)
            .Field("clip", &AnimatorState::clip);
    });
    // A transition with an empty parameter needs both hasExitTime and a from state, or
    // Animator::Build logs it and leaves it out.
    TypeRegistry::Record<AnimatorTransition>("AnimatorTransition", [](TypeBuilder<AnimatorTransition>& t) {
        t.Field("from", &AnimatorTransition::from)
            .Field("to", &AnimatorTransition::to)
            .Field("parameter", &AnimatorTransition::parameter)
            .Field("mode", &AnimatorTransition::mode)
            .Field("threshold", &AnimatorTransition::threshold)
            .Field("hasExitTime", &AnimatorTransition::hasExitTime)
            .Field("exitTime", &AnimatorTransition::exitTime)
            .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    });
    // Just the authored controller is listed; parameters, bindings and indexes are derived from it
    // by Build.
    TypeRegistry::Component<Animator>("Animator", [](TypeBuilder<Animator>& t) {
        t.Field("defaultState", &Animator::defaultState)
            .Field("speed", &Animator::speed)
            .Field("unscaledTime", &Animator::unscaledTime)
            .Field("states", &Animator::states)
            .Field("transitions", &Animator::transitions);
    });
}
