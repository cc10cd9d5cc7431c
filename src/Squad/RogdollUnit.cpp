// Impact and push deaths handed to the ragdoll.
#include "Squad/RogdollUnit.h"

#include "Balance/CommonFunction.h"
#include "Squad/HumanoidObj.h"

// With the default bounds x falls in -3 to 3, y in 4 to 8 and z in 6 to 12, so bodies scatter
// sideways but always rise.
void RogdollUnit::BeBoom() {
    RandomStream& r = CommonFunction::Random();
    const float x = CommonFunction::NextFloat(r, ShootForceMin.x, ShootForceMax.x);
    const float y = CommonFunction::NextFloat(r, ShootForceMin.y, ShootForceMax.y);
    const float z = CommonFunction::NextFloat(r, ShootForceMin.z, ShootForceMax.z);
    BeShoot(Vector3(x, y, z));
}

void RogdollUnit::BeShoot(const Vector3& force) {
    if (::HumanoidObj* h = HumanoidObj.Get()) h->BeShoot(force);
}
