// A row of gates: the first gate to report decides the sound; the row reacts once.
#include "Squad/GateGroup.h"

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

void GateGroup::OnGateTrigger(Gate* gate) {
    if (_triggerComplete) return;
    _triggerComplete = true;
    if (VibratorTool* v = VibratorTool::Instance()) v->StartVibrator();
    if (gate && !gate->EnterSound.empty())
        if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(gate->EnterSound);
    Tweens::LocalMoveY(transform(), -1.0f, 2.0f).SetEase(Ease::Linear);
}
