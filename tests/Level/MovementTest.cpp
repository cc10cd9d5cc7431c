/*
 * Drives the squad's movement through scripted touches and stepped frames: sideways steering, the
 * forward run, bends in the road, the finish and the camera that follows. A forward root carries a
 * lateral root as its child, so steering is read from the child's local x while running and
 * turning show in the parent's world position. Input has to pass through Awake, OnInit and OnStart
 * with frames in between before a touch counts. Triggers are fired by calling OnTriggerEnter
 * directly.
 */
#include "Level/LevelController.h"
#include "LevelFixture.h"
#include "Platform/Core/Time.h"
#include "Squad/CameraFollow.h"
#include "Squad/CameraQuaternionTrigger.h"
#include "Squad/FinishPoint.h"
#include "Squad/ForwardMovement.h"
#include "Squad/MoveControl.h"
#include "Squad/MoveInput.h"

namespace {

// A forward root with the lateral root below it, steered by MoveControl and MoveInput.
class MovementTest : public LevelFixture {
protected:
    // The order matters: InputRatio is set before Awake, which derives the movement factor from
    // it, and frames pass after OnInit because input is still inactive in the frame that schedules
    // it. Both components are started last, so each test begins with steering ready.
    void SetUp() override {
        LevelFixture::SetUp();
        forwardObj = GameObject::Create("Forward");
        forward = forwardObj->AddComponent<ForwardMovement>();
        lateral = GameObject::Create("Lateral", forwardObj->transform());
        control = lateral->AddComponent<MoveControl>();
        control->mTargetTransform = lateral->transform();
        input = lateral->AddComponent<MoveInput>();
        input->InputRatio = 2; // a full-width swipe moves 5 units
        input->Awake();        // factor from the ratio, as a scene value would give it
        Frames(1);
        input->OnInit();
        Frames(2);
        input->OnStart();
        control->OnStart();
    }
    float LateralX() const { return lateral->transform()->localPosition().x; }
    // One frame with the finger at x (down on the first call, moved after).
    void Finger(float x) {
        if (!down)
            app->ScriptTouchDown(0, {x, 500});
        else
            app->ScriptTouchMove(0, {x, 500});
        // Remembers that a touch is open, so the next call sends a move instead of a second touch
        // down. Lift clears it, and the call after that begins a new touch.
        down = true;
        Frames(1);
    }
    void Lift(float x) {
        app->ScriptTouchUp(0, {x, 500});
        down = false;
        Frames(1);
    }

    GameObject* forwardObj = nullptr;
    GameObject* lateral = nullptr;
    ForwardMovement* forward = nullptr;
    MoveControl* control = nullptr;
    MoveInput* input = nullptr;
    bool down = false;
};

TEST_F(MovementTest, SwipeMovesRoadWidthOverInputRatioAndFirstFrameOfATouchIsZero) {
    Finger(0);
    EXPECT_FLOAT_EQ(LateralX(), 0) << "the began frame yields no displacement";
    Finger(540); // half the 1080-pixel screen: 2.5 units
    // The finger stands still in this extra frame, so the position must remain at 540 * 5 / 1080 =
    // 2.5 and not gain a second step.
    Frames(1);
    EXPECT_NEAR(LateralX(), 2.5f, 1e-4f);
    Lift(540);
    // A new touch far away does not jump the squad.
    Finger(100);
    // The old touch ended at 540. Measuring from there would add -440 * 5 / 1080, about -2.04
    // units; a new touch must start from its own position instead.
    Frames(1);
    EXPECT_NEAR(LateralX(), 2.5f, 1e-4f);
    Finger(0); // 100 px left: -100 * 5 / 1080
    Frames(1);
    EXPECT_NEAR(LateralX(), 2.5f - 100.0f * 5.0f / 1080.0f, 1e-4f);
}

TEST_F(MovementTest, LateralRootStaysInsideTheRoadHoweverFarTheFingerGoes) {
    // At ratio 2 a full-width swipe is 5 units, so at 0.01 it would be 1000. That is far outside
    // the road, and the limit of 4.9 on either side has to catch it.
    input->InputRatio = 0.01f;
    input->Awake(); // factor from the new ratio
    Finger(0);
    Finger(1080);
    Frames(1);
    EXPECT_FLOAT_EQ(LateralX(), 4.9f);
    Finger(-5000);
    Frames(1);
    EXPECT_FLOAT_EQ(LateralX(), -4.9f);
}

TEST_F(MovementTest, InputIsIgnoredUntilAFrameAfterANewLevelAndWhilePaused) {
    input->OnStop();
    input->OnInit();
    input->OnStart();
    Finger(0); // same frame as OnInit's scheduling: inactive, so the began phase is lost
    Finger(300);
    Frames(1);
    EXPECT_FLOAT_EQ(LateralX(), 0) << "a finger already down when input wakes does not steer";
    Lift(300);

    Time::timeScale = 0;
    Finger(0);
    // The touch began while time stood still, so its later move at normal speed must not steer
    // either. Restoring timeScale does not make an old touch count.
    Finger(300);
    Time::timeScale = 1;
    Finger(600);
    EXPECT_FLOAT_EQ(LateralX(), 0) << "a touch begun while paused is ignored entirely";
}

TEST_F(MovementTest, ForwardRunsAlongItsFacingAndStopsOnFail) {
    forward->OnStart();
    Seconds(1);
    // The speed is 5 units per second; the tolerance leaves room for about a frame of travel.
    EXPECT_NEAR(forwardObj->transform()->position().z, 5.0f, 0.1f);
    forward->GameFail();
    // Read right after GameFail with no frame in between, so a single further step would show up
    // in the comparison.
    const float z = forwardObj->transform()->position().z;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(forwardObj->transform()->position().z, z);
}

TEST_F(MovementTest, BendTurnsOnceAndOnlyForTheSweeper) {
    GameObject* lcObj = GameObject::Create("Level");
    auto* lc = lcObj->AddComponent<LevelController>();
    // The bend is handed just its target; the forward root is linked through the level controller,
    // which therefore has to be set up before the touch.
    lc->mForwardMovement = forward;
    GameObject* bendTarget = GameObject::Create("BendTarget");
    bendTarget->transform()->SetPosition({10, 0, 20});
    bendTarget->transform()->SetEulerAngles({0, 90, 0});
    auto* bend = GameObject::Create("Bend")->AddComponent<CameraQuaternionTrigger>();
    bend->mTarget = bendTarget->transform();
    forward->OnStart();

    bend->OnTriggerEnter(Toucher("Role"));
    EXPECT_FALSE(bend->istrigger);
    bend->OnTriggerEnter(Toucher("CollectableCharacter"));
    EXPECT_TRUE(bend->istrigger);
    EXPECT_FALSE(forward->_isMove) << "the tweens carry the root during the turn";
    // The turn takes about 2 s and ends at the target (10, 0, 20), facing 90 degrees. The
    // remaining 0.1 s at 5 units per second adds roughly 0.5 along x, while z stays at 20.
    Seconds(2.1f);
    EXPECT_TRUE(forward->_isMove);
    Vector3 p = forwardObj->transform()->position();
    EXPECT_NEAR(p.x, 10 + 5 * 0.1f, 0.3f) << "after the turn it runs along +x";
    EXPECT_NEAR(p.z, 20, 0.05f);
    // Kept to show that the second touch neither stops the run nor sends the root back to the
    // bend: one frame later x must have grown.
    const Vector3 before = p;
    bend->OnTriggerEnter(Toucher("CollectableCharacter"));
    Frames(1);
    EXPECT_TRUE(forward->_isMove) << "a second sweep does not turn again";
    EXPECT_GT(forwardObj->transform()->position().x, before.x);
}

TEST_F(MovementTest, FinishFiresOncePerActivationForSweeperOrSoldier) {
    GameObject* lcObj = GameObject::Create("Level");
    auto* lc = lcObj->AddComponent<LevelController>();
    GameObject* finishObj = GameObject::Create("Finish");
    auto* finish = finishObj->AddComponent<FinishPoint>();
    Frames(1);
    // The touch that must not count comes before the one that does, since the finish stays
    // triggered afterwards.
    finish->OnTriggerEnter(Toucher("Enemy"));
    EXPECT_FALSE(lc->IsRoadFinish());
    finish->OnTriggerEnter(Toucher("Role"));
    EXPECT_TRUE(lc->IsRoadFinish());
    EXPECT_TRUE(finish->isTrigger);
    finishObj->SetActive(false);
    finishObj->SetActive(true);
    EXPECT_FALSE(finish->isTrigger) << "cleared each time the object becomes active";
}

TEST_F(MovementTest, CameraTracksXKeepsHeightAndRecentresAtTheEnd) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 10, -9});
    auto* follow = cam->AddComponent<CameraFollow>();
    follow->target = forwardObj->transform();
    Frames(1);
    // The offset is taken in the first frame as camera position minus target position, with the
    // target still at the origin. Moving the target before that frame would change it.
    EXPECT_EQ(follow->Offset, Vector3(0, 10, -9));
    follow->OnStart();
    forwardObj->transform()->SetPosition({3, 0, 20});
    // Following is gradual, so it gets 5 s to settle. The camera ends near x = 3 and z = 20 - 9 =
    // 11, while its height must be exactly the starting 10.
    Seconds(5);
    Vector3 p = cam->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 10);
    EXPECT_NEAR(p.x, 3, 0.05f);
    EXPECT_NEAR(p.z, 11, 0.05f);
    // Following is stopped first, so that the recentring alone decides x. It runs from 3 to 0 in
    // one second: 1.5 at the halfway point, and exactly 0 once 1.1 s have passed.
    follow->OnStop();
    follow->DoCameraMoveY();
    Seconds(0.5f);
    EXPECT_NEAR(cam->transform()->localPosition().x, 1.5f, 0.1f) << "linear over 1 s";
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(cam->transform()->localPosition().x, 0);
}

} // namespace
