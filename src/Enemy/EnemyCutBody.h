// Swaps a zombie's intact body for two loose halves thrown with random velocities.
#pragma once

#include "Enemy/IEnemyCutBody.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

class Rigidbody;

class EnemyCutBody : public Component, public IEnemyCutBody {
public:
    EnemyCutBody() { SkipFrameCallbacks(); }

    Ref<GameObject> IntactBody;
    Ref<Rigidbody> BodyPart1;
    Ref<Rigidbody> BodyPart2;
    Vector3 MinForce{0, 0, 0};
    Vector3 MaxForce{2, 2, 5};
    float AngularSpeed = 10;

    void ShowCutBody() override;
    bool OnMessage(std::string_view method, std::string_view text) override;

    // A random velocity inside [min, max] per axis and a spin inside the unit ball x speed.
    static void Throw(Rigidbody& body, const Vector3& minForce, const Vector3& maxForce, float angularSpeed);
};
