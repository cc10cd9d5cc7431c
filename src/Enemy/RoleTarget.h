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
    void OnDamage(int damage);
    // Skin changed: the captive is rebuilt with the same number.
    void ChangePlayer();
    // Gun changed: the captive re-arms.
    void ChangeGun();

    void SetNumberTxt();
    void CreatePlayer(int number);
    void SetFractureScale();
    void ChangeState();
    void DoFracture();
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
