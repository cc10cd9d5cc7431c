// Toggles and their exclusive groups.

#include "Platform/UI/Toggle.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/ToggleGroup.h"

#include <algorithm>

// Keeps a toggle's state, its check graphic and its group in step. A click ends in SetIsOn, which
// updates the graphic and, when turning on, has the group switch the other members off before the
// toggle's own event is raised. `_registered` records whether the toggle has joined its group: it
// joins on enable, or in SetGroup when already active, and leaves on disable.
void Toggle::ApplyGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Also ends the exchange with the group: members already off return here, and turning off does
    // not notify the group.
    if (on == _isOn) return;
    _isOn = on;
    ApplyGraphic();
    if (on)
        if (ToggleGroup* g = _group.Get(); g && _registered) g->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get(); old && _registered) old->Unregister(this);
    _registered = false;
    _group = group;
    // An inactive toggle only remembers the group; OnEnable joins it later.
    if (group && isActiveAndEnabled()) {
        group->Register(this);
        _registered = true;
        if (_isOn) group->NotifyToggleOn(this);
    }
}

bool Toggle::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(transform());
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = _group.Get();
    if (_isOn && g && _registered && !g->allowSwitchOff) return; // the group needs one on
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    ApplyGraphic();
    if (ToggleGroup* g = _group.Get()) {
        g->Register(this);
        _registered = true;
        if (_isOn) g->NotifyToggleOn(this);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get(); g && _registered) g->Unregister(this);
    _registered = false;
}

void ToggleGroup::Register(Toggle* t) {
    // Joining twice keeps one entry at its first place in the order.
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(_toggles, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    // Listeners run inside SetIsOn and may add or remove members, so this uses an index against
    // the current size, not iterators.
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (_toggles[i] != on) _toggles[i]->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Raised during the loop so that a listener calling EnsureValidState does not turn the first
    // toggle back on midway.
    allowSwitchOff = true;
    for (size_t i = 0; i < _toggles.size(); ++i)
        _toggles[i]->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) _toggles.front()->SetIsOn(true);
}
