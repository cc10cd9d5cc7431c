// One-body dismemberment: the body sleeps until it is thrown.
#include "Enemy/EnemyCutBodyNew.h"

#include "Enemy/EnemyCutBody.h"
#include "Platform/Physics/Rigidbody.h"

// Puts one physics body to sleep at start, then wakes it and gives it EnemyCutBody's random throw,
// whether ShowCutBody is called directly or by name through OnMessage.
void EnemyCutBodyNew::Awake() {
    if (Rigidbody* body = IntactBody.Get()) body->Sleep();
}

void EnemyCutBodyNew::ShowCutBody() {
    Rigidbody* body = IntactBody.Get();
    if (!body) return;
    body->WakeUp();
    EnemyCutBody::Throw(*body, MinForce, MaxForce, AngularSpeed);
}

bool EnemyCutBodyNew::OnMessage(std::string_view method, std::string_view) {
    if (method != "ShowCutBody") return false;
    ShowCutBody();
    return true;
}
