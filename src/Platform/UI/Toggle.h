// An on/off switch. Its check graphic is shown while on; in a ToggleGroup, turning one on
// turns the others off, and with allowSwitchOff false a click cannot turn the last one off.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UiEvent.h"
#include "Platform/UI/UiPointerHandler.h"

class Graphic;
class ToggleGroup;
template <class T> class TypeBuilder;

class Toggle : public Component, public UiPointerHandler {
public:
    Toggle() { SkipFrameCallbacks(); }

    bool interactable = true;
    Ref<Graphic> graphic; // the check mark
    UiEvent<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return _isOn; }
    // Sets the state; `notify` raises onValueChanged when it changes.
    void SetIsOn(bool on, bool notify = true);
    [[nodiscard]] ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    [[nodiscard]] bool IsInteractable() const;

    [[nodiscard]] bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override;

    void OnEnable() override;
    void Start() override { ApplyGraphic(); } // the check graphic may be wired after creation
    void OnDisable() override;

    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void ApplyGraphic();
    [[nodiscard]] bool StoredIsOn() const { return _isOn; }
    void SetStoredIsOn(bool on) {
        _isOn = on;
        ApplyGraphic();
    }
    [[nodiscard]] Ref<ToggleGroup> StoredGroup() const { return _group; }
    void SetStoredGroup(const Ref<ToggleGroup>& g) { _group = g; }

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    bool _registered = false;
};
