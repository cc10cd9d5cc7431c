// Controller records: a named state playing one clip, and the transitions between states
// taken on parameters (triggers, bools, floats) and/or at an exit time.
#pragma once

#include "Platform/Animation/AnimationClip.h"

#include <string>

struct AnimatorState {
    static constexpr bool kRecordType = true;
    std::string name;
    float speed = 1;
    AnimationClip clip;
};

enum class AnimatorConditionMode : unsigned char {
    Trigger, // the trigger is set (and is consumed by the transition)
    If,      // the bool is true
    IfNot,   // the bool is false
    Greater, // the float is above threshold
    Less,    // the float is below threshold
};

struct AnimatorTransition {
    static constexpr bool kRecordType = true;
    std::string from; // empty: from any state
    std::string to;
    std::string parameter; // empty: no condition (needs an exit time)
    AnimatorConditionMode mode = AnimatorConditionMode::Trigger;
    float threshold = 0;
    bool hasExitTime = false;
    float exitTime = 1;              // normalized state time (1 = the end of the first pass)
    bool canTransitionToSelf = true; // any-state transitions only: may restart the current state
};
