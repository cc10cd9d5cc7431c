// References into one soldier body model: its animation controller, where the gun sits and
// where bullets leave, the two number labels and the ragdoll.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class Animator;
class RogdollUnit;
class TextMesh;
class Transform;

class RoleCom : public Component {
public:
    RoleCom() { SkipFrameCallbacks(); }

    Ref<Animator> mAnimator;
    Ref<Transform> GunPoint;
    Ref<Transform> FirePoint;
    Ref<TextMesh> TxtBack_Number;  // seen from behind: squad members
    Ref<TextMesh> TxtFront_Number; // seen from the front: captives
    Ref<Transform> TxtBackTrn;
    Ref<Transform> TxtFrontTrn;
    Ref<RogdollUnit> rogdollUnit;
};
