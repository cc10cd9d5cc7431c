// What each skill does to the things in front of the squad, in a small level: the rally
// speeds up the guns for its time, lightning strikes fighting zombies and columns inside its
// area, stink bombs burst where they land and hurt the zombies around, the truck breaks,
// throws and runs over what it meets. Skills are used through SkillManager, as the buttons do.
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/LightningSkillUnit.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/ShitBullet.h"
#include "Enemy/SkillManager.h"
#include "Enemy/TruckSkillTrigger.h"
#include "Enemy/Zombie.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Resources/Resources.h"
#include "Squad/CubeUnit.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/SquadFixture.h"
#include "Squad/WeaponUnit.h"
#include "Support/LogCapture.h"

#include <string>
#include <vector>

namespace {
enum SkillId : uint32_t {
    Instigate = 1,
    Lightning = 2,
    Shit = 3,
    Truck = 4,
    Thunder = 5,
    ShitRain = 6,
    Tank = 7
};

class SkillEffectTest : public SquadFixture {
protected:
    void SetUp() override {
        SquadFixture::SetUp();
        PlayerData::Instance().SceneLevel.SetValue(1);
        enemies = GameObject::Create("Enemies")->AddComponent<EnemyRoleManager>();
        enemies->SourceZombieObj = {"Prefabs/Enemy/Zombie1"};
        // The road: ground under everything, the squad at the origin facing +z.
        GameObject* ground = GameObject::Create("Ground");
        ground->layer = Physics::NameToLayer("Ground");
        ground->transform()->SetPosition({0, -0.5f, 50});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 200});
        target = GameObject::Create("Soldier")->AddComponent<RoleUnit>();
        target->transform()->SetPosition({0, 0, -50});
    }

    // A zombie standing at `at` with `hp`: fighting (hit by skills) or waiting at the finish.
    Zombie* ZombieAt(Vector3 at, int hp, bool fighting = true) {
        Zombie* z = enemies->GeneratorZombie(at, target, hp);
        z->mSpeed = 0; // stays where the case put it
        if (!fighting) z->ChangeState(EnemyState::Idle);
        return z;
    }
    RoleTarget* ColumnAt(Vector3 at, int number) {
        GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Level/Column"));
        go->transform()->SetPosition(at);
        auto* column = go->GetComponent<RoleTarget>();
        column->SetNumber(1, number);
        return column;
    }
    GameObject* Place(const std::string& path, Vector3 at) {
        GameObject* go = Resources::Instantiate(Resources::LoadTemplate(path));
        go->transform()->SetPosition(at);
        return go;
    }
    static int Lost(const Zombie* z) { return z->GetSourceHp() - z->hp(); }

    EnemyRoleManager* enemies = nullptr;
    RoleUnit* target = nullptr;
};
} // namespace

TEST_F(SkillEffectTest, RallyMakesEveryGunFireFasterForItsDurationOnly) {
    PlayerData::Instance().FireRateLv.SetValue(1); // one shot every 0.5 s
    PlayerData::Instance().SaveShootSpeed();
    GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Gun/Gun_2"), chars);
    auto* gun = go->GetComponent<WeaponUnit>();
    gun->FirePosition = go->transform();
    gun->StartShoot();
    auto shotsIn = [&](float seconds) {
        const int before = gun->shotCount();
        Seconds(seconds);
        return gun->shotCount() - before;
    };
    Frames(1);
    EXPECT_EQ(shotsIn(2), 4);

    SkillBase* rally = SkillManager::Instance().Create(Instigate);
    ASSERT_NE(rally, nullptr);
    const float scale = squad->FireRateScale();
    EXPECT_GT(scale, 1.5f); // the data asks for a real boost
    const int boosted = shotsIn(2);
    EXPECT_NEAR(boosted, 4 * scale, 1.01) << scale;
    Seconds(3.5f); // past the rally's 5 s
    EXPECT_EQ(squad->FireRateScale(), 1.0f);
    EXPECT_EQ(shotsIn(2), 4);

    // A second rally while one runs keeps the later end, not a shorter one.
    squad->BoostFireRate(2, 3);
    Seconds(1);
    squad->BoostFireRate(2, 1);
    Seconds(1.5f);
    EXPECT_EQ(squad->FireRateScale(), 2.0f);
    LogCapture log;
    squad->BoostFireRate(0, 5); // bad data: ignored, said so
    EXPECT_TRUE(log.HasError("fire-rate")) << log.Dump();
}

TEST_F(SkillEffectTest, LightningStrikesFightingZombiesAndColumnsInsideItsAreaAgainAndAgain) {
    struct Case {
        SkillId id;
        int minStrikes;
    };
    for (Case c : {Case{Lightning, 3}, Case{Thunder, 7}}) {
        SCOPED_TRACE(c.id);
        Reset();
        Frames(1);
        // Just ahead of the squad, where the storm lands; one beside the road, one still waiting.
        Zombie* hit = ZombieAt({1, 0, 22}, 100000);
        Zombie* aside = ZombieAt({15, 0, 22}, 100000);
        Zombie* waiting = ZombieAt({-1, 0, 23}, 100000, false);
        RoleTarget* column = ColumnAt({-2, 0, 19}, 100000);
        Frames(1);

        auto* storm = dynamic_cast<LightningSkillUnit*>(SkillManager::Instance().Create(c.id));
        ASSERT_NE(storm, nullptr);
        Ref<GameObject> effect(storm->gameObject());
        EXPECT_EQ(storm->transform()->parent(), nullptr); // stays on the road
        Frames(2);
        const int perStrike = Lost(hit);
        ASSERT_GT(perStrike, 0) << "no strike right after the storm came down";
        EXPECT_EQ(perStrike, storm->mDamage) << "damage level 1";
        EXPECT_TRUE(storm->mBolt->activeSelf()); // the player sees the strike
        Seconds(storm->mDuration + 0.1f);
        EXPECT_FALSE(effect->activeSelf()); // back in the pool
        const int strikes = Lost(hit) / perStrike;
        EXPECT_GE(strikes, c.minStrikes);
        EXPECT_EQ(Lost(hit), strikes * perStrike);
        EXPECT_EQ(Lost(aside), 0);
        EXPECT_EQ(Lost(waiting), 0); // the horde is not hurt before the fight, as with bullets
        EXPECT_EQ(column->number(), 100000 - strikes * perStrike);

        // Used again, the same pooled object strikes anew.
        EXPECT_EQ(SkillManager::Instance().Create(c.id)->gameObject(), effect.Get());
    }
}

TEST_F(SkillEffectTest, StinkBombsFlyAheadAndBurstOverTheZombiesAroundWhereTheyLand) {
    Frames(1);
    // Where the first bomb comes down, and a zombie well clear of it.
    std::vector<Zombie*> near;
    for (float x : {-1.0f, 0.0f, 1.0f})
        near.push_back(ZombieAt({x, 0, 21}, 100000));
    Zombie* far = ZombieAt({8, 0, 21}, 100000);
    Frames(1);

    SkillBase* thrower = SkillManager::Instance().Create(Shit);
    ASSERT_NE(thrower, nullptr);
    Seconds(0.4f);
    std::vector<ShitBullet*> flying;
    bullets->gameObject()->GetComponentsInChildren(flying, false);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_GT(flying[0]->transform()->position().y, 2.0f); // thrown up, not dropped
    Seconds(3);
    for (Zombie* z : near)
        EXPECT_GE(Lost(z), flying[0]->mDamage) << z->transform()->position().x;
    EXPECT_EQ(Lost(far), 0);
    // Every bomb burst or timed out back into the pool; bursts leave a cloud.
    flying.clear();
    bullets->gameObject()->GetComponentsInChildren(flying, false);
    EXPECT_TRUE(flying.empty());
    EXPECT_GT(effects->childCount(), 0);
}

TEST_F(SkillEffectTest, StinkBombThatStrikesAColumnHurtsIt) {
    Frames(1);
    RoleTarget* column = ColumnAt({0, 0, 15}, 1000);
    Frames(1);
    SkillManager::Instance().Create(ShitRain);
    Seconds(1.5f);
    EXPECT_LT(column->number(), 1000);
}

TEST_F(SkillEffectTest, TruckBreaksColumnsThrowsObstaclesAndCubesAndRunsOverFightingZombies) {
    for (SkillId id : {Truck, Tank}) {
        SCOPED_TRACE(id);
        Reset();
        Frames(1);
        RoleTarget* column = ColumnAt({0, 0, 12}, 100000); // far past the truck's damage
        GameObject* obstacle = Place("Prefabs/Level/Obstacle", {0.5f, 0, 20});
        GameObject* cube = Place("Prefabs/Level/Cube", {-0.5f, 0.55f, 26});
        cube->GetComponent<CubeUnit>()->SetNumber(1000000); // survives, so its flight shows
        Zombie* fighting = ZombieAt({0, 0, 34}, 300);
        Zombie* waiting = ZombieAt({0.5f, 0, 38}, 300, false);
        Zombie* aside = ZombieAt({9, 0, 30}, 300);
        Frames(1);

        auto* truck = dynamic_cast<TruckSkillTrigger*>(SkillManager::Instance().Create(id));
        ASSERT_NE(truck, nullptr);
        Seconds(2.5f);
        EXPECT_TRUE(column->IsFracture());
        EXPECT_LT(cube->GetComponent<CubeUnit>()->number(), 1000000);
        const Vector3 cubeV = cube->GetComponent<Rigidbody>()->velocity();
        EXPECT_GT(std::abs(cubeV.x) + cubeV.y, 1.0f); // knocked out of the way
        EXPECT_FALSE(obstacle->activeSelf());         // thrown off the road
        EXPECT_EQ(fighting->mState(), EnemyState::Die);
        EXPECT_EQ(waiting->hp(), 300);
        EXPECT_EQ(aside->hp(), 300);
        // It drove on through all of it.
        EXPECT_GT(truck->transform()->position().z, 2 + truck->mSpeed * 2.0f);
        EXPECT_GE(truck->hits(), 4);
    }
}
