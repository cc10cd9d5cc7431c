/*
 * Splits a coin burst into two stages: PlayAnim creates and aims the coins and raises _playEffect,
 * then FixedUpdate lowers the flag and throws the bodies, so they get their speed inside a physics
 * step.
 */
#include "UI/MoneyEffect.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Resources/Resources.h"
#include "UI/CoinAnim.h"
#include "UI/MoneyEffectItem.h"

void MoneyEffect::PlayAnim(Transform* target) {
    const Template* tmpl = Resources::LoadTemplate(SourceObject);
    if (!tmpl) {
        Log::Errorf("[UI] MoneyEffect on \"%s\": coin template \"%s\" not found", gameObject()->name.c_str(),
                    SourceObject.c_str());
        return;
    }
    // The upper bound is left out: 3 and 6 give 3, 4 or 5 coins.
    const int n = Random::Range(MinCount, MaxCount);
    for (int i = 0; i < n; ++i) {
        GameObject* go = Resources::Instantiate(tmpl, transform());
        if (!go) continue;
        if (auto* item = go->GetComponentInChildren<MoneyEffectItem>(true))
            item->SetTarget(target, mGetEffect);
        if (auto* body = go->GetComponentInChildren<Rigidbody>(true)) _rigidbodies.emplace_back(body);
    }
    _playEffect = true;
}

void MoneyEffect::FixedUpdate() {
    if (!_playEffect) return;
    _playEffect = false;
    const Vector3 origin = transform()->position();
    for (const auto& r : _rigidbodies) {
        Rigidbody* body = r.Get();
        // Coins destroy themselves on arrival, so a stored Ref may be empty by now.
        if (!body) continue;
        body->transform()->SetPosition(origin);
        // With the default ranges the upward speed is 3 to 10, so each coin rises before it falls.
        body->SetVelocity(Vector3(Random::Range(RangedForceMin.x, RangedForceMax.x),
                                  Random::Range(RangedForceMin.y, RangedForceMax.y),
                                  Random::Range(RangedForceMin.z, RangedForceMax.z)));
        body->SetAngularVelocity(RandomInsideUnitSphere() * AngularSpeed);
    }
}
