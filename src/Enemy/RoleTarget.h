// A health column on the road: bullets wear its number down, the pieces shrink a little,
// and at 0 it bursts, pays coins once and frees the captive soldier it holds.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <vector>

class Animator;
class BoxCollider;
class RoleUnit;
class Rigidbody;
class TextMesh;

class RoleTarget : public Component {
public:
    RoleTarget() { SkipFrameCallbacks(); }

    Ref<::TextMesh> TextMesh; // shows the current HP
    Ref<Animator> mAnimator;  // template reference; the column's logic does not drive it
    Ref<Transform> PlayerPoint;
    std::vector<Ref<Rigidbody>> rigidbodys; // the pieces, kinematic until the break
    int32_t RoleNumber = -1;                // the captive's soldier number

    [[nodiscard]] bool IsFracture() const { return isFracture; }
    [[nodiscard]] int32_t number() const { return _number; }
    [[nodiscard]] int32_t sourceNumber() const { return soureceNumber; }
    [[nodiscard]] RoleUnit* captive() const;
    [[nodiscard]] GameObject* playerObj() const { return _playerObj.Get(); }

    // Health and captive for this level: HP `number`, a captive number from the role table.
    void SetNumber(int levelID, int number);
    // Takes `damage` off the number (not below 0), shrinks the pieces and breaks the column
    // when it reaches 0, once.
    void OnDamage(int damage);
    // Skin changed: the captive is rebuilt with the same number.
    void ChangePlayer();
    // Gun changed: the captive re-arms.
    void ChangeGun();

    // The label shows the number in short form when it changed.
    void SetNumberTxt();
    // Replaces the captive by a soldier of `number` from the pools on PlayerPoint, front label
    // shown, on the "Neutral" layer (logged when none can be made).
    void CreatePlayer(int number);
    // The pieces scale between 0.9 and 0.98 with the share of health left.
    void SetFractureScale();
    // Breaks the column once its number is 0; a broken one stays as it is.
    void ChangeState();
    // The break: frees the captive, hides the label and the collider, pays the level number in
    // coins, lets the pieces fall and hides the column 2.5 s later.
    void DoFracture();
    // The pieces become dynamic bodies under gravity.
    void DoFractureAni();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine HideAfterFracture();

    int32_t _number = 0;
    Ref<GameObject> _playerObj;
    bool isFracture = false;
    Ref<BoxCollider> mMeshCollider;
    int32_t soureceNumber = 0;
    Ref<RoleUnit> roleUnit;
    int _changePlayerId = 0; // subscriptions to the level controller's skin and gun events
    int _changeGunId = 0;
    int32_t _shownNumber = INT32_MIN; // the label is rewritten only when the number changes
};
