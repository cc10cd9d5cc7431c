// Sideways steering of the lateral root, clamped to the road.
#include "Squad/MoveControl.h"

#include "Platform/Core/Mathf.h"
#include "Squad/RunReferee.h"

void MoveControl::Start() {
    if (Transform* t = mTargetTransform.Get()) tmpPos = t->localPosition();
}

float MoveControl::Limit() const {
    RunReferee* lc = RunReferee::Instance();
    const float w = lc ? lc->mWidth() : 0.1f;
    // With a road of 10 and no referee the margin is 0.1, so x may run from -4.9 to 4.9.
    return RoadWidth * 0.5f - w;
}

void MoveControl::Update() {
    if (!_isMove) return;
    const float limit = Limit();
    const float x = Mathf::Clamp(tmpPos.x + _xDelta, -limit, limit);
    tmpPos = Vector3(x, 0, 0);
    if (Transform* t = mTargetTransform.Get()) t->SetLocalPosition(tmpPos);
    // Each displacement is spent once; left in place, it would keep sliding the root after the
    // finger stops.
    _xDelta = 0;
}
