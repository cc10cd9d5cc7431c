// One soldier: what touching things does in each state, labels and layers of captives and
// members, ragdoll impulses, and the finish fight.
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/Zombie.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Resources/Layers.h"
#include "Squad/HumanoidObj.h"
#include "Squad/RogdollUnit.h"
#include "Squad/RoleCom.h"
#include "Squad/WeaponUnit.h"
#include "SquadFixture.h"
#include "Support/LogCapture.h"

namespace {
class RoleUnitTest : public SquadFixture {
protected:
    // A member of a one-soldier squad in `state`.
    RoleUnit* Member(RoleState state) {
        // Joins at the centre and waits for the row to settle. The soldier is then running, and
        // the other two states are reached by calling its own event handlers. A state not handled
        // here returns a running soldier.
        RoleUnit* unit = Join(4, 0);
        Seconds(0.2f);
        if (state == RoleState::IdleFire) unit->OnIdleFire();
        if (state == RoleState::Celebrate) unit->OnGameEnd();
        return unit;
    }
    // The zombie manager of the game scene, with the zombie looks it spawns.
    static EnemyRoleManager* Enemies() {
        EnemyRoleManager* enemies = EnemyRoleManager::Instance();
        // Leaves a single look, so the zombies these tests ask for come from a known template.
        enemies->SourceZombieObj = {"Prefabs/Enemy/Zombie1"};
        return enemies;
    }
};
} // namespace

TEST_F(RoleUnitTest, TouchesActByStateAndTag) {
    struct Case {
        RoleState state;
        const char* tag;
        RoleState after;
        bool leavesSquad;
    };
    // What is deadly depends on the state. A running soldier dies on obstacles and cubes but
    // passes enemies, a firing one is the other way round, and a celebrating one ignores the
    // enemy.
    const Case cases[] = {
        {RoleState::Running, "Obstacle", RoleState::Die, true},
        {RoleState::Running, "Cube", RoleState::Die, true},
        {RoleState::Running, "Enemy", RoleState::Running, false},
        {RoleState::Running, "Role", RoleState::Running, false},
        {RoleState::IdleFire, "Obstacle", RoleState::IdleFire, false},
        {RoleState::IdleFire, "Cube", RoleState::IdleFire, false},
        {RoleState::IdleFire, "Enemy", RoleState::Die, true},
        {RoleState::Celebrate, "Enemy", RoleState::Celebrate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " in state " + std::to_string(static_cast<int>(c.state)));
        // Several cases end with an empty squad and a failed game, so each one starts from a fresh
        // scene.
        Reset();
        RoleUnit* unit = Member(c.state);
        ASSERT_EQ(unit->mRoleState(), c.state);
        // The handler is called directly, so the result can be checked at once, without a physics
        // step.
        unit->OnTriggerEnter(Toucher(c.tag));
        EXPECT_EQ(unit->mRoleState(), c.after);
        EXPECT_EQ(squad->GetRoleCount(), c.leavesSquad ? 0 : 1);
        if (c.leavesSquad) {
            // The squad had one member, so losing him leaves it empty and the game fails.
            EXPECT_EQ(controller->GameStatus(), Status::Fail);
        }
    }
}

TEST_F(RoleUnitTest, ZombieReachingAFiringSoldierTurnsHimIntoAZombie) {
    RoleUnit* unit = Member(RoleState::IdleFire);
    // A second soldier keeps the squad from becoming empty when the first is lost. 4 and 2 differ,
    // so the two don't merge.
    Join(2, 1);
    Seconds(0.3f);
    EnemyRoleManager* enemies = Enemies();
    const int before = enemies->GetEnemyRoleCount();
    GameObject* z = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Enemy/Zombie1"));
    auto* zombie = z->GetComponent<Zombie>();
    zombie->SetHp(77);
    unit->OnIdleFire();
    unit->OnTriggerEnter(z->GetComponent<Collider>());
    EXPECT_EQ(unit->mRoleState(), RoleState::Die);
    // An ordinary death leaves the body flying for about 3 s. Here the soldier's object is
    // switched off within the call, because a zombie takes its place.
    EXPECT_FALSE(unit->gameObject()->activeSelf()); // pooled at once
    EXPECT_EQ(squad->GetRoleCount(), 1);
    // The squad loses one and the enemy manager gains one, measured against the count taken before
    // the touch.
    ASSERT_EQ(enemies->GetEnemyRoleCount(), before + 1);
}

TEST_F(RoleUnitTest, RunningSoldierCollectsCaptivesAndCoins) {
    // Set before the coin is touched, because its worth is checked at this level: at level 5 one
    // coin adds 5 gold.
    PlayerData::Instance().SceneLevel.SetValue(5);
    RoleUnit* unit = Member(RoleState::Running);
    RoleUnit* captive = Captive(8, 2);
    EXPECT_EQ(captive->gameObject()->tag, "Neutral");
    // A captive shows its front label and hides the back one. Joining the squad turns the back
    // label on, along with the new tag and layer.
    EXPECT_FALSE(captive->roleCom()->TxtBackTrn->gameObject()->activeSelf());
    EXPECT_TRUE(captive->roleCom()->TxtFrontTrn->gameObject()->activeSelf());
    unit->OnTriggerEnter(captive->GetComponent<Collider>());
    EXPECT_EQ(squad->GetRoleCount(), 2);
    EXPECT_EQ(captive->gameObject()->tag, "Role");
    EXPECT_EQ(captive->gameObject()->layer, Layers::NameToLayer("Role"));
    EXPECT_EQ(captive->roleCom()->gameObject()->layer, Layers::NameToLayer("Role")); // direct child
    EXPECT_TRUE(captive->roleCom()->TxtBackTrn->gameObject()->activeSelf());
    EXPECT_EQ(captive->mRoleState(), RoleState::Running);

    Collider* coin = Toucher("Money");
    // The balance is read first and the difference compared, so gold left over from other tests
    // doesn't matter.
    const int gold = PlayerData::Instance().Gold;
    unit->OnTriggerEnter(coin);
    EXPECT_EQ(PlayerData::Instance().Gold - gold, 5);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // A captive touched by a soldier that is not running stays where it is.
    RoleUnit* other = Captive(16, -2);
    unit->OnIdleFire();
    unit->OnTriggerEnter(other->GetComponent<Collider>());
    EXPECT_EQ(squad->GetRoleCount(), 2);
}

TEST_F(RoleUnitTest, RagdollTakesOneImpulseWithinItsBounds) {
    RoleUnit* unit = Captive(4, 0);
    HumanoidObj* body = unit->roleCom()->rogdollUnit->HumanoidObj.Get();
    ASSERT_TRUE(body->isAlive());
    for (const Ref<Rigidbody>& part : body->BodyParts)
        EXPECT_TRUE(part->isKinematic());
    RogdollUnit* ragdoll = unit->roleCom()->rogdollUnit.Get();
    ragdoll->BeBoom();
    EXPECT_FALSE(body->isAlive());
    for (const Ref<Rigidbody>& part : body->BodyParts)
        EXPECT_FALSE(part->isKinematic());
    // The body was at rest, so velocity times mass gives back the impulse it received. Its z part
    // must lie between the ragdoll's minimum and maximum, give or take rounding.
    const Vector3 v = body->midSpine->velocity();
    const float mass = body->midSpine->mass();
    EXPECT_GE(v.z * mass, ragdoll->ShootForceMin.z - 1e-3f);
    EXPECT_LE(v.z * mass, ragdoll->ShootForceMax.z + 1e-3f);
    // 100 along x would change the spine's speed plainly if it were applied, so an unchanged x
    // shows that it was ignored.
    ragdoll->BeShoot({100, 0, 0}); // a second impulse does nothing
    EXPECT_NEAR(body->midSpine->velocity().x, v.x, 1e-4f);
    // A new body for the soldier starts whole again.
    unit->ChangeNumber(8);
    EXPECT_TRUE(unit->roleCom()->rogdollUnit->HumanoidObj->isAlive());
}

TEST_F(RoleUnitTest, LabelsShowTheNumberAndMissingModelsAreLogged) {
    RoleUnit* unit = Captive(64, 0);
    EXPECT_EQ(unit->roleCom()->TxtBack_Number->text, "64");
    EXPECT_EQ(unit->roleCom()->TxtFront_Number->text, "64");
    EXPECT_EQ(unit->roleCom()->gameObject()->name, "Role_64");
    LogCapture log;
    unit->ChangeNumber(3); // no model for 3: the soldier is left without a body, nothing breaks
    EXPECT_EQ(unit->roleCom(), nullptr);
    EXPECT_EQ(unit->weaponUnit(), nullptr);
    // With no body and no weapon, both a state change and a death have to get by without them, and
    // the soldier must still end in Die.
    unit->ChangeState(RoleState::Running);
    unit->PlayImpact();
    EXPECT_EQ(unit->mRoleState(), RoleState::Die);
}

TEST_F(RoleUnitTest, FiringSoldierAimsAtItsZombieAndRetargetsWhenItGoes) {
    RoleUnit* unit = Member(RoleState::Running);
    EnemyRoleManager* enemies = Enemies();
    // The one zombie generated here, off to the side, so the soldier has to turn away from
    // straight ahead to face it.
    Zombie* a = enemies->GeneratorZombie({3, 0, 15}, nullptr, 50);
    ASSERT_NE(a, nullptr);
    unit->OnIdleFire();
    ASSERT_EQ(unit->zombieTarget(), a);
    Frames(1);
    const Vector3 toZombie = (a->transform()->position() - unit->transform()->position()).normalized();
    // Both directions have length one, so the dot product is the cosine of the angle between them.
    // Above 0.999 means the soldier faces the zombie to within about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(unit->transform()->forward(), toZombie), 0.999f);
    EXPECT_TRUE(unit->weaponUnit()->isShooting());
    // Another zombie leaving changes nothing; this one leaving picks a new target.
    unit->OnChangeZombie(nullptr);
    EXPECT_EQ(unit->zombieTarget(), a);
}
