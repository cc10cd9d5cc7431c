// Two-piece dismemberment: the intact body hides and both halves fly off.
#include "Enemy/EnemyCutBody.h"

#include "Balance/CommonFunction.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Physics/Rigidbody.h"

namespace {
// A point inside the unit ball, by rejection so the spread stays uniform.
Vector3 InsideUnitSphere() {
    // About 52 percent of the cube's points lie in the ball, so two rounds are usually enough.
    // Scaling every point to length 1 instead would put them all on the surface.
    for (;;) {
        Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}
} // namespace

void EnemyCutBody::Throw(Rigidbody& body, const Vector3& minForce, const Vector3& maxForce,
                         float angularSpeed) {
    RandomStream& random = CommonFunction::Random();
    // Braces evaluate left to right, so x, y and z are drawn in that order; the spin below takes
    // its numbers from Random::Range instead.
    Vector3 v{CommonFunction::NextFloat(random, minForce.x, maxForce.x),
              CommonFunction::NextFloat(random, minForce.y, maxForce.y),
              CommonFunction::NextFloat(random, minForce.z, maxForce.z)};
    body.SetVelocity(v);
    body.SetAngularVelocity(InsideUnitSphere() * angularSpeed);
}

// Each half gets its own draw from the same force range, so the two fly apart differently. A
// missing half or intact body is skipped without stopping the rest.
void EnemyCutBody::ShowCutBody() {
    if (GameObject* intact = IntactBody.Get()) intact->SetActive(false);
    for (const Ref<Rigidbody>& part : {BodyPart1, BodyPart2}) {
        Rigidbody* body = part.Get();
        if (!body) continue;
        body->gameObject()->SetActive(true);
        Throw(*body, MinForce, MaxForce, AngularSpeed);
    }
}

// True tells the caller the message was handled; the second argument is ignored.
bool EnemyCutBody::OnMessage(std::string_view method, std::string_view) {
    if (method != "ShowCutBody") return false;
    ShowCutBody();
    return true;
}
