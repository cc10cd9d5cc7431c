// The one-body variant: the intact body sleeps until ShowCutBody throws it.
#pragma once

#include "Enemy/IEnemyCutBody.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

// Declares a cut body built on a single Rigidbody, with the throw range per axis ({0, 0, 0} to {2,
// 2, 5} by default) and the spin factor it starts with.
class Rigidbody;

class EnemyCutBodyNew : public Component, public IEnemyCutBody {
public:
    EnemyCutBodyNew() { SkipFrameCallbacks(); }

    Ref<Rigidbody> IntactBody;
    Vector3 MinForce{0, 0, 0};
    Vector3 MaxForce{2, 2, 5};
    float AngularSpeed = 10;

    void Awake() override;
    void ShowCutBody() override;
    bool OnMessage(std::string_view method, std::string_view text) override;
};
