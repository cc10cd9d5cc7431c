// Clip data for animation controllers: keyframed curves on the animator's object or its
// children (by relative path) and named events at times in the clip. Plain records, loaded
// from templates.
#pragma once

#include "Platform/Tween/AnimationCurve.h"

#include <string>
#include <vector>

// What a track's curve drives. Rotations are local Euler degrees per axis; Custom names a
// property hook registered with Animator::RegisterProperty (a material colour's alpha, say).
enum class AnimatedProperty : unsigned char {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    Custom,
};

struct AnimationTrack {
    static constexpr bool kRecordType = true;
    std::string path; // relative to the animator's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::string custom; // hook name when property is Custom
    AnimationCurve curve;
};

// Calls `function` (GameObject::SendMessage) on the animator's object when the clip passes `time`.
struct AnimationEvent {
    static constexpr bool kRecordType = true;
    float time = 0;
    std::string function;
    std::string text;
};

struct AnimationClip {
    static constexpr bool kRecordType = true;
    float length = 0; // seconds; 0 means up to the last key or event
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    [[nodiscard]] float Length() const {
        if (length > 0) return length;
        float end = 0;
        for (const auto& t : tracks)
            end = t.curve.LastTime() > end ? t.curve.LastTime() : end;
        for (const auto& e : events)
            end = e.time > end ? e.time : end;
        return end;
    }
};
