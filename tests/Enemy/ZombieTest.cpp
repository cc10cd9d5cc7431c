// The horde and one zombie: spawning, waiting, targeting, walking, damage only while
// searching, one payment per kill, removal, turned soldiers, walking off after a defeat.
#include "Enemy/Zombie.h"
#include "Balance/CommonFunction.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/HPManager.h"
#include "EnemyFixture.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/TextMesh.h"
#include "Player/PlayerData.h"
#include "Squad/RoleUnit.h"
#include "Support/LogCapture.h"

#include <set>
#include <vector>

namespace {
// SetUp builds a horde manager with two templates and six spawn points, and most cases then follow
// the same path: CreateEnemy fills the horde, OnDistributeTarget hands out a soldier, OnIdleFire
// wakes the zombies. Damage is dealt by calling OnDamage directly, so no guns or bullets are
// needed. Results are read from each zombie and from the manager's list and listener counts, which
// must shrink together when a zombie dies.
class ZombieTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        GameObject* go = GameObject::Create("EnemyRoleManager");
        manager = go->AddComponent<EnemyRoleManager>();
        manager->SourceZombieObj = {"Prefabs/Enemy/Zombie1", "Prefabs/Enemy/Zombie2"};
        for (int i = 0; i < 6; ++i) {
            GameObject* p = GameObject::Create("Z" + std::to_string(i));
            // Places the points at x = -5, -3, -1, 1, 3 and 5, all at z = 160, beyond the soldiers
            // the cases put near z = 150.
            p->transform()->SetPosition({-5.0f + 2.0f * static_cast<float>(i), 0, 160});
            points.emplace_back(p->transform());
        }
        // A kill pays this number, so the payment case expects exactly 7 more coins.
        PlayerData::Instance().SceneLevel.SetValue(7);
    }
    // A soldier to chase: only its transform matters to a zombie.
    RoleUnit* Soldier(Vector3 at) {
        GameObject* go = GameObject::Create("Soldier");
        go->transform()->SetPosition(at);
        return go->AddComponent<RoleUnit>();
    }
    static bool LabelShown(const Zombie* z) { return z->hpLabel->gameObject()->activeSelf(); }

    EnemyRoleManager* manager = nullptr;
    std::vector<Ref<Transform>> points;
};
} // namespace

TEST_F(ZombieTest, HordeStandsIdleOnDistinctPointsWithHiddenLabels) {
    LogCapture log;
    manager->CreateEnemy(points, 5, 12, 4);
    ASSERT_EQ(manager->GetEnemyRoleCount(), 5) << log.Dump();
    std::set<Transform*> used;
    for (const Ref<Zombie>& ref : manager->enemyZombie) {
        Zombie* z = ref.Get();
        ASSERT_NE(z, nullptr);
        // Each zombie is a child of its spawn point, so five different parents prove that no point
        // was used twice.
        used.insert(z->transform()->parent());
        EXPECT_EQ(z->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(z->mState(), EnemyState::Idle);
        EXPECT_GT(z->GetSourceHp(), 0);
        EXPECT_EQ(z->hp(), z->GetSourceHp());
        EXPECT_FALSE(LabelShown(z));
        EXPECT_EQ(z->target(), nullptr);
    }
    EXPECT_EQ(used.size(), 5u);
    // Each zombie listens to each broadcast exactly once.
    EXPECT_EQ(manager->EventOnIdleFire.Count(), 5);
    EXPECT_EQ(manager->EventSetTarget.Count(), 5);
    // Subscribing a zombie that already listens must change nothing; a second entry would make it
    // answer each broadcast twice.
    manager->AddEnemyRoleEvent(manager->enemyZombie[0].Get());
    EXPECT_EQ(manager->EventOnGameEnd.Count(), 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();

    // More zombies than points is a data error: one per point, and said so.
    manager->CreateEnemy(points, 9, 12, 4);
    // Nine are asked for but there are six points, so six join the first five. Points taken by the
    // earlier wave are used again.
    EXPECT_EQ(manager->GetEnemyRoleCount(), 11);
    EXPECT_TRUE(log.HasError("spawn points")) << log.Dump();
}

TEST_F(ZombieTest, IdleZombiesIgnoreBulletsThenChaseTheGivenSoldierWithoutTurning) {
    manager->CreateEnemy(points, 2, 0, 1);
    Zombie* z = manager->enemyZombie[0].Get();
    int hp = z->hp();
    Vector3 start = z->transform()->position();
    z->OnDamage(1);
    Frames(30);
    EXPECT_EQ(z->hp(), hp); // idle: no damage, no walking
    EXPECT_EQ(z->transform()->position(), start);

    RoleUnit* first = Soldier({0, 0, 150});
    // The soldier is given before the wake-up call, and no frame passes before the heading is
    // read, so it can be compared with the direction from the starting place.
    manager->OnDistributeTarget(first);
    manager->OnIdleFire();
    EXPECT_EQ(z->target(), first);
    EXPECT_EQ(z->mState(), EnemyState::Searching);
    EXPECT_TRUE(LabelShown(z));
    EXPECT_EQ(z->hpLabel->text, CommonFunction::NumberCommonSolution(hp));
    Vector3 toTarget = (first->transform()->position() - start).normalized();
    Vector3 heading = z->transform()->forward();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(heading, toTarget), 1.0f, 1e-4f);

    // The soldier steps aside: the zombie follows his position but keeps its heading.
    first->transform()->SetPosition({3, 0, 150});
    float before = Vector3::Distance(z->transform()->position(), first->transform()->position());
    Seconds(1.0f);
    float after = Vector3::Distance(z->transform()->position(), first->transform()->position());
    // Walking straight at him for one second closes the gap by mSpeed. Walking on along the old
    // heading would close it by less, so this tells following apart from mere marching.
    EXPECT_NEAR(before - after, z->mSpeed, 0.05f);
    EXPECT_EQ(z->transform()->forward(), heading);

    // Close enough: it stops exactly on him.
    z->transform()->SetPosition({3, 0, 150.01f});
    Frames(2);
    EXPECT_EQ(z->transform()->position(), first->transform()->position());
}

TEST_F(ZombieTest, KillPaysOnceRemovesAndDestroysLater) {
    // This case counts floating hit numbers, so it sets up the HPManager and a main camera, which
    // the other cases here do not create.
    GameObject* hp = GameObject::Create("HPManager");
    hp->AddComponent<HPManager>()->ObjHP = "Prefabs/UI/Item/HPItem";
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();

    manager->CreateEnemy(points, 2, 0, 1);
    RoleUnit* first = Soldier({0, 0, 150});
    manager->OnDistributeTarget(first);
    manager->OnIdleFire();
    Zombie* z = manager->enemyZombie[0].Get();
    // Watches the object's lifetime; the raw pointer must not be followed once the body has been
    // destroyed.
    Ref<Zombie> ref(z);
    int coins = PlayerData::Instance().Gold;

    z->OnDamage(1);
    EXPECT_EQ(z->hp(), z->GetSourceHp() - 1);
    EXPECT_EQ(HPManager::Instance()->ShowingCount(), 1); // a floating number per hit
    z->OnDamage(z->GetSourceHp() * 3);                   // overkill
    // Health is not clamped at zero: 100 would go to 99 and then to -201.
    EXPECT_LT(z->hp(), 0);
    EXPECT_EQ(z->mState(), EnemyState::Die);
    z->OnDamage(5);                                    // later bullets of the same frame
    EXPECT_EQ(PlayerData::Instance().Gold, coins + 7); // the stored level number, once
    // The dead zombie leaves the list and the broadcasts at once, although its body stays in the
    // scene a while longer.
    EXPECT_EQ(manager->GetEnemyRoleCount(), 1);
    EXPECT_FALSE(LabelShown(z));
    EXPECT_EQ(manager->EventOnIdleFire.Count(), 1);
    EXPECT_NE(manager->GetZombie(), z);

    // Brackets the removal: the body is still there 1.4 s after the kill and gone by 1.6 s.
    Seconds(1.4f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(ZombieTest, TurnedSoldierChasesAtOnceAndTargetChangesOnlyAffectItsChasers) {
    RoleUnit* first = Soldier({0, 0, 150});
    RoleUnit* second = Soldier({2, 0, 150});
    manager->CreateEnemy(points, 1, 0, 1);
    Zombie* old = manager->enemyZombie[0].Get();
    // Reaches only the zombie that exists now. The turned one is created afterwards and gets its
    // soldier as an argument, so the two chase different targets.
    manager->OnDistributeTarget(second);

    Zombie* turned = manager->GeneratorZombie({1, 0, 155}, first, 321);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->gameObject()->name, "Zombie1"); // the first template
    EXPECT_EQ(turned->transform()->position(), Vector3(1, 0, 155));
    // A turned soldier skips the idle wait: it is searching without OnIdleFire and has exactly the
    // health it was given. Unlike a woken zombie it shows no label.
    EXPECT_EQ(turned->mState(), EnemyState::Searching);
    EXPECT_EQ(turned->GetSourceHp(), 321);
    EXPECT_EQ(turned->target(), first);
    EXPECT_FALSE(LabelShown(turned));
    EXPECT_EQ(manager->GetEnemyRoleCount(), 2);

    // The first soldier dies: only his chaser forgets him.
    manager->OnTargetChange(first);
    EXPECT_EQ(turned->target(), nullptr);
    EXPECT_EQ(old->target(), second);
}

TEST_F(ZombieTest, DefeatSendsEveryZombieToAnExitPoint) {
    // The zombies ask the level's referee, which answers with its generator's exit points.
    GameObject* level = GameObject::Create("Level");
    auto* generator = level->AddComponent<LevelGenerator>();
    level->AddComponent<LevelController>();
    GameObject* exit = GameObject::Create("O0");
    exit->transform()->SetPosition({-16, 0, 170});
    // With a single exit, the point each zombie picks is known in advance.
    generator->OutPoints = {exit->transform()};

    manager->CreateEnemy(points, 3, 0, 1);
    manager->OnDistributeTarget(Soldier({0, 0, 150}));
    manager->OnIdleFire();
    manager->OnGameEnd();
    for (const Ref<Zombie>& ref : manager->enemyZombie) {
        EXPECT_EQ(ref->LookTarget.Get(), exit->transform());
        // Walking off reuses the searching state with the exit as its target; only the label goes.
        EXPECT_EQ(ref->mState(), EnemyState::Searching);
        EXPECT_FALSE(LabelShown(ref.Get()));
    }
    // The farthest zombie can start at x = 5, about 23.3 units from the exit, so any speed above
    // roughly 0.8 units a second arrives in time. Arrival is exact, as with a soldier.
    Seconds(30);
    for (const Ref<Zombie>& ref : manager->enemyZombie)
        EXPECT_EQ(ref->transform()->position(), exit->transform()->position());
}

TEST_F(ZombieTest, LastKillAfterTheFinishWinsAtOnce) {
    GameObject* level = GameObject::Create("Level");
    auto* controller = level->AddComponent<LevelController>();
    manager->CreateEnemy(points, 2, 0, 1);
    manager->OnDistributeTarget(Soldier({0, 0, 150}));
    manager->OnIdleFire();
    // Winning takes both the finish and an empty horde. The finish comes first here, so the last
    // kill has to settle the result itself, without a call to CheckGameWin.
    controller->RoadFinish();

    // About 1.07 billion damage, meant to kill whatever health the balance gives; taken from a
    // positive int it cannot overflow.
    manager->enemyZombie[0]->OnDamage(1 << 30);
    EXPECT_EQ(controller->GameStatus(), Status::None); // one is still standing
    // Index 0 again: the first victim has left the list, so the survivor now holds its place.
    manager->enemyZombie[0]->OnDamage(1 << 30);
    EXPECT_EQ(manager->GetEnemyRoleCount(), 0);
    EXPECT_EQ(controller->GameStatus(), Status::Victory);
}
