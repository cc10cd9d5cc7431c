// The squad row: layout, the merge cascades, deaths opening gaps, edges, the finish order,
// the events and the gunfire sound choice.
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TextMesh.h"
#include "Squad/HumanoidObj.h"
#include "Squad/RogdollUnit.h"
#include "Squad/RoleCom.h"
#include "Squad/WeaponSoundUnit.h"
#include "Squad/WeaponUnit.h"
#include "SquadFixture.h"
#include "Support/LogCapture.h"

namespace {
using RoleBornManagerTest = SquadFixture;
} // namespace

TEST_F(RoleBornManagerTest, RowIsCentredEvenlySpacedAndKeepsLeftToRightOrder) {
    // Joined at x = 3, then -3, then 0: the row orders them by where they stand.
    RoleUnit* a = Join(2, 3);
    RoleUnit* b = Join(4, -3);
    RoleUnit* c = Join(8, 0);
    Seconds(0.5f);
    // Neighbours stand 0.8 apart around the centre, so three soldiers get -0.8, 0 and 0.8.
    // GetRealityX is compared as an exact place in the row, while the transform, which has to
    // travel there, gets a small tolerance.
    EXPECT_FLOAT_EQ(b->GetRealityX(), -0.8f);
    EXPECT_FLOAT_EQ(c->GetRealityX(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetRealityX(), 0.8f);
    EXPECT_NEAR(a->transform()->localPosition().x, 0.8f, 1e-4f);
    EXPECT_NEAR(a->transform()->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(a->transform()->parent(), chars);
    EXPECT_EQ(a->gameObject()->tag, "Role");
    EXPECT_EQ(a->mRoleState(), RoleState::Running);
    EXPECT_EQ(squad->GetRoleCount(), 3);
}

TEST_F(RoleBornManagerTest, JoinsMergeAndCascadeLikeTheNumberPuzzle) {
    struct Case {
        const char* name;
        std::vector<int> row;
        int joining;
        bool atRightEnd; // otherwise between the middle two
        std::vector<int> after;
    };
    // The first case runs 2+2=4, then 4+4=8. The second goes on one step further: 2+2=4, 4+4=8,
    // 8+8=16. In the last case 4 finds no equal beside it and the row stays as joined.
    const Case cases[] = {
        {"left neighbour doubles, then the two 4s", {4, 2}, 2, true, {8}},
        {"three merges in a row", {8, 4, 2}, 2, true, {16}},
        {"2048s never merge", {2048}, 2048, true, {2048, 2048}},
        {"1024 beside 2048 stays", {2048}, 1024, true, {2048, 1024}},
        // Centre newcomer between two equal ones merges left: it survives, the right one stays.
        {"left before right", {4, 4}, 4, false, {8, 4}},
        {"unequal neighbours", {2, 8}, 4, true, {2, 8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Row(c.row);
        // Confirms the starting row before anyone joins. It matters for {4, 4}: the pair must
        // still be unmerged here, or the newcomer would have no middle to enter.
        ASSERT_EQ(Numbers(), c.row);
        // x = 5 lies to the right of these short rows, so the newcomer takes the last place. For
        // the centre case the midpoint of the first two soldiers is used instead.
        float x = 5;
        if (!c.atRightEnd) {
            x = (squad->soldiers()[0]->transform()->position().x +
                 squad->soldiers()[1]->transform()->position().x) /
                2;
        }
        Join(c.joining, x);
        // Long enough for the longest cascade here, three merges at about 0.2 s each.
        Seconds(1.5f);
        EXPECT_EQ(Numbers(), c.after);
    }
}

TEST_F(RoleBornManagerTest, CascadeStepsComeAboutTwoTenthsApart) {
    Row({8, 4, 2});
    Join(2, 5);
    std::vector<int> countChanges; // frame of each size change
    // Read after the join, so the newcomer's arrival isn't recorded. What remains is the drop from
    // four soldiers to one, three changes in all.
    int last = squad->GetRoleCount();
    for (int f = 1; f <= 90; ++f) {
        Frames(1);
        if (squad->GetRoleCount() != last) {
            last = squad->GetRoleCount();
            countChanges.push_back(f);
        }
    }
    ASSERT_EQ(countChanges.size(), 3u);
    // The expected 0.2 s is 12 frames at 60 frames a second. The two frames of slack absorb
    // rounding in the timers.
    EXPECT_NEAR(countChanges[0], 12, 2); // 0.1 s check + 0.1 s slide
    EXPECT_NEAR(countChanges[1] - countChanges[0], 12, 2);
    EXPECT_NEAR(countChanges[2] - countChanges[1], 12, 2);
    EXPECT_EQ(Numbers(), std::vector<int>{16});
}

TEST_F(RoleBornManagerTest, SurvivorRenewsBodyLabelsAndEffectAfterADelay) {
    Row({2});
    RoleUnit* first = squad->soldiers()[0].Get();
    Join(2, 5);
    // A merge has two stages. The number changes when the check runs, but the body, its label and
    // the effect follow later, so for a short time a soldier numbered 4 still shows "2".
    Seconds(0.1f); // the check has run: the survivor's number is doubled at once
    Frames(1);
    ASSERT_EQ(first->mNumber(), 4);
    // Kept for a pointer comparison further down and not read through once the body may have been
    // replaced.
    RoleCom* oldBody = first->roleCom();
    EXPECT_EQ(first->roleCom()->TxtBack_Number->text, "2");
    EXPECT_EQ(effects->childCount(), 0);
    Seconds(0.12f);
    EXPECT_NE(first->roleCom(), oldBody);
    EXPECT_EQ(first->roleCom()->TxtBack_Number->text, "4");
    EXPECT_EQ(first->roleCom()->gameObject()->name, "Role_4");
    EXPECT_EQ(effects->childCount(), 1);
}

TEST_F(RoleBornManagerTest, DeathOpensAGapWhoseNeighboursMerge) {
    Row({2, 4, 2, 8});
    RoleUnit* four = nullptr;
    for (const Ref<RoleUnit>& r : squad->soldiers())
        if (r->mNumber() == 4) four = r.Get();
    ASSERT_NE(four, nullptr);
    four->PlayImpact();
    EXPECT_EQ(four->mRoleState(), RoleState::Die);
    // The dead soldier leaves the count and its parent within the call itself. The merge it makes
    // possible comes later: the two 2s become neighbours and turn into 4, which doesn't match the
    // 8.
    EXPECT_EQ(squad->GetRoleCount(), 3);
    EXPECT_EQ(four->transform()->parent(), nullptr);
    EXPECT_FALSE(four->roleCom()->rogdollUnit->HumanoidObj->isAlive());
    Seconds(1.0f);
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 8}));
    // The body flies for 3 s, then the soldier object goes back to the pool.
    EXPECT_TRUE(four->gameObject()->activeSelf());
    // Together with the second already waited this makes 3.2 s, just past the flight time.
    Seconds(2.2f);
    EXPECT_FALSE(four->gameObject()->activeSelf());
}

TEST_F(RoleBornManagerTest, EdgesDropSoldiersBeyondButNotOnTheLine) {
    struct Case {
        float parentX;
        int remaining;
    };
    // Row of three: the outer soldiers sit 0.8 from the centre.
    const Case cases[] = {{4.7f, 3}, {4.71f, 2}, {-4.7f, 3}, {-4.75f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentX);
        Reset();
        // Three different numbers, so no merge can change the count and a missing soldier must
        // have been dropped.
        Row({2, 4, 8});
        chars->SetPosition({c.parentX, 0, 0});
        Frames(2); // at least one physics step
        EXPECT_EQ(squad->GetRoleCount(), c.remaining);
    }
}

TEST_F(RoleBornManagerTest, DroppedSoldierIsPushedSidewaysAndPooledLater) {
    Row({2, 4});
    RoleUnit* right = squad->soldiers()[1].Get();
    // Two soldiers stand 0.4 either side of the centre, at 4.9 and 5.7. The right one is past the
    // edge at 5.5 and the left one stays.
    chars->SetPosition({5.3f, 0, 0});
    Frames(2);
    ASSERT_EQ(squad->GetRoleCount(), 1);
    EXPECT_EQ(right->mRoleState(), RoleState::Die);
    HumanoidObj* body = right->roleCom()->rogdollUnit->HumanoidObj.Get();
    EXPECT_FALSE(body->isAlive());
    const float x0 = body->midSpine->transform()->position().x;
    Seconds(0.3f);
    EXPECT_GT(body->midSpine->transform()->position().x, x0 + 0.5f); // +20 along x
    Seconds(3.0f);
    EXPECT_FALSE(right->gameObject()->activeSelf());
}

TEST_F(RoleBornManagerTest, AbsorbedSoldierCrossingAnEdgeLeavesOnceAndIsPooledOnce) {
    Row({2});
    RoleUnit* newcomer = Join(2, 5); // right of centre: the first soldier survives
    // Stops between the two stages of the merge: the newcomer is already absorbed and in Die, but
    // its object hasn't gone back to the pool yet.
    Seconds(0.1f);
    Frames(1);
    ASSERT_EQ(newcomer->mRoleState(), RoleState::Die);
    // Dropping a soldier that is already dead must not remove it from the squad again or add a
    // second return to the pool.
    newcomer->PlayDrop(RoleBornManager::RightDropDir);
    EXPECT_EQ(squad->GetRoleCount(), 1);
    Seconds(0.3f);
    EXPECT_FALSE(newcomer->gameObject()->activeSelf());
    // Back in the pool once: the next two soldiers are two different objects.
    RoleUnit* a = Captive(8, 0);
    RoleUnit* b = Captive(16, 2);
    EXPECT_NE(a->gameObject(), b->gameObject());
    // Longer than the 3 s a dropped body flies. A second return would switch off whichever of the
    // two soldiers had received the reused object.
    Seconds(3.5f); // no late second return of the dropped one
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(RoleBornManagerTest, RoadEndSortsStrongestFirstAndReusesStandPoints) {
    Row({2, 8, 4});
    GameObject* gen = GameObject::Create("Generator");
    auto* generator = gen->AddComponent<LevelGenerator>();
    Transform* p0 = GameObject::Create("P0", gen->transform())->transform();
    Transform* p1 = GameObject::Create("P1", gen->transform())->transform();
    p0->SetPosition({-1, 0, 60});
    p1->SetPosition({1, 0, 60});
    // Three soldiers share two points, so the points are used in turn: the 8 goes to p0, the 4 to
    // p1 and the 2 to p0 again.
    generator->PlayerPoint = {p0, p1};
    squad->RoadFinish();
    ASSERT_EQ(squad->GetRoleCount(), 3);
    EXPECT_EQ(squad->soldiers()[0]->mNumber(), 8);
    EXPECT_EQ(squad->soldiers()[1]->mNumber(), 4);
    EXPECT_EQ(squad->soldiers()[2]->mNumber(), 2);
    Seconds(2.1f);
    EXPECT_NEAR((squad->soldiers()[0]->transform()->position() - p0->position()).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((squad->soldiers()[1]->transform()->position() - p1->position()).magnitude(), 0, 1e-3f);
    EXPECT_NEAR((squad->soldiers()[2]->transform()->position() - p0->position()).magnitude(), 0, 1e-3f);
    // Removals after the road end neither re-lay nor merge.
    const float x2 = squad->soldiers()[2]->GetRealityX();
    // With the 8 gone, the 2 moves from index 2 to index 1, which is why its old x is compared
    // with soldiers()[1].
    squad->RemoveSoldiers(squad->soldiers()[0].Get());
    Seconds(0.5f);
    EXPECT_EQ(squad->GetRoleCount(), 2);
    EXPECT_FLOAT_EQ(squad->soldiers()[1]->GetRealityX(), x2);
    // 2.5 s after the road end the squad fires at the finish.
    Seconds(0.5f);
    // About 3.1 s have passed since RoadFinish, so the volley has started even though a soldier
    // was removed while it was pending.
    EXPECT_EQ(squad->soldiers()[0]->mRoleState(), RoleState::IdleFire);
    EXPECT_TRUE(squad->soldiers()[0]->weaponUnit()->isShooting());
    EXPECT_TRUE(squad->mWeaponSoundUnit->isPlaying());
}

TEST_F(RoleBornManagerTest, EventsReachEachMemberOnceAndTheSoundFollowsTheStrongest) {
    Row({2, 4});
    // A second subscription of the same soldier replaces the first.
    squad->AddEvent(squad->soldiers()[0].Get());
    // Two members give two subscriptions, although one of them subscribed twice. A duplicate would
    // call that soldier twice for each event.
    EXPECT_EQ(squad->EventOnStartGame.Count(), 2);
    Join(1024, 5); // the heavy gun's sound
    Seconds(0.3f);
    // 1024 joined at the right end, so it is soldiers()[2], and the squad's sound must be that of
    // its weapon.
    EXPECT_EQ(squad->mWeaponSoundUnit->clipName(), squad->soldiers()[2]->weaponUnit()->mSound);
    squad->OnStartGame();
    EXPECT_TRUE(squad->mWeaponSoundUnit->isPlaying());
    squad->OnGameEnd();
    EXPECT_FALSE(squad->mWeaponSoundUnit->isPlaying());
    for (const Ref<RoleUnit>& r : squad->soldiers()) {
        EXPECT_EQ(r->mRoleState(), RoleState::Celebrate);
        EXPECT_FALSE(r->weaponUnit()->isShooting());
        EXPECT_TRUE(r->mVictoryEffect->gameObject()->activeSelf());
    }
    // Leaving unsubscribes.
    RoleUnit* gone = squad->soldiers()[0].Get();
    squad->RemoveSoldiers(gone);
    // The join had brought the count to three, so one removal leaves two.
    EXPECT_EQ(squad->EventOnStartGame.Count(), 2);
}

TEST_F(RoleBornManagerTest, SkinChangeReplacesTheSquadWithOneFreshSoldier) {
    Row({2, 4, 8});
    LogCapture log;
    squad->ChangeRoleSkin();
    ASSERT_EQ(squad->GetRoleCount(), 1);
    const int initial = ScriptConfigManager::Instance().InitRoleNumberConfig.GetDataByLevelID(
        LevelManager::Instance().CurrentLevel());
    EXPECT_EQ(squad->soldiers()[0]->mNumber(), initial);
    // One subscription for one soldier: the three who were replaced must have left the event as
    // well as the row.
    EXPECT_EQ(squad->EventOnStartGame.Count(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    // Unlike a merge, this changes the number and the label within the call, so both are checked
    // without advancing a frame.
    squad->ForceUpNumber(16);
    EXPECT_EQ(squad->soldiers()[0]->mNumber(), 16);
    EXPECT_EQ(squad->soldiers()[0]->roleCom()->TxtBack_Number->text, "16");
}
