// A row of gates: the first gate to report decides the sound; the row reacts once.
#include "Squad/GateGroup.h"

#include "Balance/Const.h"
#include "Platform/Tween/Tweens.h"
#include "Services/SoundManager.h"
#include "Services/VibratorTool.h"
#include "Squad/Gate.h"

void GateGroup::Awake() {
    _triggerComplete = false;
    Ref<GateGroup> me = this;
    for (const Ref<Gate>& g : Gates)
        if (Gate* gate = g.Get())
            gate->OnGateTrigger = [me](Gate* reporting) {
                if (GateGroup* group = me.Get()) group->OnGateTrigger(reporting);
            };
}

std::string_view GateGroup::EnterSoundOf(const Gate& gate) {
    // A gate's own sound wins; without one, the squad hears whether the gate helped it.
    if (!gate.EnterSound.empty()) return gate.EnterSound;
    switch (gate.GateInfo.CalculateType) {
    case ECalculateType::Subtraction:
    case ECalculateType::Division:
        return Const::Sound::GateBad;
    default:
        return Const::Sound::GateGood;
    }
}

void GateGroup::OnGateTrigger(Gate* gate) {
    if (_triggerComplete) return;
    _triggerComplete = true;
    if (VibratorTool* v = VibratorTool::Instance()) v->StartVibrator();
    if (gate)
        if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(EnterSoundOf(*gate));
    Tweens::LocalMoveY(transform(), -1.0f, 2.0f).SetEase(Ease::Linear);
}
