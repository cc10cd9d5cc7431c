/*
 * Launches coins in two stages that share _playEffect. PlayAnim picks the force range, makes the
 * bodies if there are none and raises the flag; the next FixedUpdate places them at the object,
 * gives them random speeds and lowers it. Later calls reuse the same bodies, so coins still lying
 * about are pulled back.
 */
#include "UI/CoinAnim.h"

#include "Balance/CommonFunction.h"
#include "Platform/Core/Log.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Resources/Resources.h"

namespace {
constexpr float FallenY = -5;

float Between(float a, float b) {
    return CommonFunction::NextFloat(CommonFunction::Random(), a, b);
}
} // namespace

Vector3 RandomInsideUnitSphere() {
    RandomStream& r = CommonFunction::Random();
    for (;;) { // rejection keeps the points uniform in the ball
        // The ball fills about 52% of this cube (4.19 of 8), so a point takes about two tries on
        // average.
        Vector3 p(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

void CoinAnim::PlayAnim(bool isRangedWeapon) {
    _force0 = isRangedWeapon ? RangedForceMin : MeleeForceMin;
    _force1 = isRangedWeapon ? RangedForceMax : MeleeForceMax;
    // If the template is not found the list stays empty, and the next call tries to load it again.
    if (_rigidbodies.empty()) {
        const Template* tmpl = Resources::LoadTemplate(Coin);
        if (!tmpl)
            Log::Errorf("[UI] CoinAnim on \"%s\": coin template \"%s\" not found", gameObject()->name.c_str(),
                        Coin.c_str());
        for (int i = 0; tmpl && i < Count; ++i)
            if (GameObject* go = Resources::Instantiate(tmpl, transform()))
                if (auto* body = go->GetComponentInChildren<Rigidbody>(true)) _rigidbodies.emplace_back(body);
    }
    _playEffect = true;
}

void CoinAnim::FixedUpdate() {
    if (_playEffect) {
        const Vector3 origin = transform()->position();
        for (const auto& r : _rigidbodies) {
            Rigidbody* body = r.Get();
            if (!body) continue;
            body->transform()->SetPosition(origin);
            body->SetVelocity(Vector3(Between(_force0.x, _force1.x), Between(_force0.y, _force1.y),
                                      Between(_force0.z, _force1.z)));
            body->SetAngularVelocity(RandomInsideUnitSphere() * AngularSpeed);
        }
        _playEffect = false;
    }
    // Runs on every physics step, not just at launch; bodies already asleep are skipped.
    for (const auto& r : _rigidbodies)
        if (Rigidbody* body = r.Get();
            body && !body->IsSleeping() && body->transform()->position().y < FallenY)
            body->Sleep();
}
