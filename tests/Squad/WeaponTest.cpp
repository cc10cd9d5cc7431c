// Guns: fire interval from the stored level, the delayed start, damage from the number, the
// rhythm kept across a body change; the shared gunfire sound; bullets that hit zombies,
// columns and cubes once and go back to the pool on time.
#include "Enemy/EnemyState.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/Zombie.h"
#include "Platform/Physics/Rigidbody.h"
#include "Squad/CubeUnit.h"
#include "Squad/NormalBullet.h"
#include "Squad/WeaponSoundUnit.h"
#include "Squad/WeaponUnit.h"
#include "SquadFixture.h"
#include "Support/LogCapture.h"

#include <cmath>

namespace {
class WeaponTest : public SquadFixture {
protected:
    void SetFireRate(int level) {
        PlayerData::Instance().FireRateLv.SetValue(level);
        PlayerData::Instance().SaveShootSpeed();
    }
    // A gun of the template at the origin facing +z, its own object as the fire point.
    WeaponUnit* Gun(const std::string& model = "Gun_2") {
        GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Gun/" + model));
        auto* gun = go->GetComponent<WeaponUnit>();
        gun->FirePosition = go->transform();
        gun->mDamage = 10;
        return gun;
    }
    // Frames (from now) on which the gun fired, over `frames` frames.
    std::vector<int> ShotFrames(WeaponUnit* gun, int frames) {
        std::vector<int> at;
        int last = gun->shotCount();
        for (int f = 1; f <= frames; ++f) {
            Frames(1);
            if (gun->shotCount() != last) at.push_back(f);
            last = gun->shotCount();
        }
        return at;
    }
    NormalBullet* Bullet(const Vector3& at, int damage) {
        GameObject* go =
            GamePools::Instance()->Spawn(Resources::LoadTemplate("Prefabs/Bullet/Bullet_Normal"), bullets);
        go->transform()->SetPosition(at);
        go->SetActive(true);
        auto* b = go->GetComponent<NormalBullet>();
        b->mDamage = damage;
        b->StartMove();
        return b;
    }
};
} // namespace

TEST_F(WeaponTest, FireIntervalFollowsTheStoredFireRateLevel) {
    struct Case {
        int level;
        float gun, sound;
    };
    const Case cases[] = {{1, 0.5f, 0.5f},
                          {4, 0.2f, 0.2f},
                          {9, 0.1f, 0.1f},
                          {10, 1 / 11.0f, 1 / 11.0f},
                          {15, 1 / 16.0f, 1 / 11.0f}};
    WeaponUnit* gun = Gun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetFireRate(c.level);
        gun->ShootSpeed();
        EXPECT_NEAR(gun->shootSpeed(), c.gun, 1e-6f);
        squad->mWeaponSoundUnit->StartPlay();
        EXPECT_NEAR(squad->mWeaponSoundUnit->intervalTime(), c.sound, 1e-6f);
    }
}

TEST_F(WeaponTest, DelayedStartFiresAfterTheWaitThenEveryInterval) {
    SetFireRate(1);
    WeaponUnit* gun = Gun();
    Frames(1);
    gun->StartShoot(0.12f);
    // 0.12 s is frame 7.2: the wait ends in frame 8 and the shot comes in the next frame.
    const std::vector<int> at = ShotFrames(gun, 70);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 9);
    EXPECT_EQ(at[1] - at[0], 30);
    EXPECT_EQ(at[2] - at[1], 30);
    // Stopped before a delayed start comes due, the gun stays silent.
    gun->StartShoot(0.12f);
    gun->StopShoot();
    EXPECT_TRUE(ShotFrames(gun, 30).empty());
}

TEST_F(WeaponTest, ActivationStopsAGunAndStartShootFiresAtOnce) {
    WeaponUnit* gun = Gun();
    gun->StartShoot();
    EXPECT_EQ(ShotFrames(gun, 1).size(), 1u);
    gun->gameObject()->SetActive(false);
    gun->gameObject()->SetActive(true);
    EXPECT_FALSE(gun->isShooting());
}

TEST_F(WeaponTest, DamageIsNumberTimesDamageLevel) {
    struct Case {
        int damageLevel, number, damage;
    };
    const Case cases[] = {{1, 2, 2}, {1, 2048, 2048}, {3, 8, 24}, {5, 64, 320}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        PlayerData::Instance().DamageLv.SetValue(c.damageLevel);
        RoleUnit* unit = Captive(c.number, 0);
        ASSERT_NE(unit->weaponUnit(), nullptr);
        EXPECT_EQ(unit->weaponUnit()->mDamage, c.damage);
    }
}

TEST_F(WeaponTest, NewBodyOfARunningSoldierKeepsTheFireRhythm) {
    SetFireRate(1);
    RoleUnit* unit = Join(2, 0);
    Seconds(0.3f); // first shot at 0.12 s; the next is due 0.5 s after it
    WeaponUnit* old = unit->weaponUnit();
    const float due = old->lastShotTime() + old->shootSpeed();
    unit->ChangeNumber(4);
    WeaponUnit* gun = unit->weaponUnit();
    ASSERT_NE(gun, old);
    const int before = gun->shotCount();
    while (gun->shotCount() == before && Time::time < due + 1)
        Frames(1);
    EXPECT_NEAR(Time::time, due, 2.5f / 60); // within the frame the wait ends in, plus one
    // A gun changed from the shop stays silent until the soldier starts again.
    unit->DoChangeGun();
    EXPECT_TRUE(ShotFrames(unit->weaponUnit(), 60).empty());
}

TEST_F(WeaponTest, SharedSoundPlaysAtItsIntervalWhateverTheNumberOfGuns) {
    SetFireRate(1);
    WeaponSoundUnit* sound = squad->mWeaponSoundUnit.Get();
    sound->ChangeClip("gun");
    sound->StartPlay();
    const int before = sound->playedCount();
    Seconds(1.0f);
    EXPECT_EQ(sound->playedCount() - before, 2); // at 0 and 0.5 s
    sound->StopPlay();
    Seconds(1.0f);
    EXPECT_EQ(sound->playedCount() - before, 2);
}

TEST_F(WeaponTest, CubeDamageIsAboutTheRootOfTheNumber) {
    struct Case {
        int damageLevel, number, cube;
    };
    const Case cases[] = {{1, 2, 1}, {1, 16, 4}, {1, 2048, 45}, {3, 8, 2}, {2, 32, 5}};
    for (const Case& c : cases) {
        const int d = 2 * c.damageLevel - 2;
        const int gunDamage = c.number * (d + 2) / 2;
        EXPECT_EQ(NormalBullet::CubeDamage(gunDamage, d), c.cube)
            << c.number << " at level " << c.damageLevel;
    }
}

TEST_F(WeaponTest, BulletsHitAZombieOnceEachAndGoBackToThePool) {
    GameObject* z = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Enemy/Zombie1"));
    z->transform()->SetPosition({0, -0.5f, 12});
    auto* zombie = z->GetComponent<Zombie>();
    zombie->SetHp(1000);
    zombie->ChangeState(EnemyState::Searching);
    SetFireRate(4);
    WeaponUnit* gun = Gun();
    gun->transform()->SetPosition({0, 0.5f, 0});
    gun->StartShoot();
    Seconds(1.0f);
    gun->StopShoot();
    Seconds(0.5f);
    const int shots = gun->shotCount();
    EXPECT_EQ(shots, 5);
    EXPECT_EQ(zombie->hp(), 1000 - 10 * shots);
    EXPECT_EQ(bullets->childCount(), 0); // every bullet consumed and parked
}

TEST_F(WeaponTest, BulletOnABrokenColumnIsConsumedWithoutDamageOrEffect) {
    GameObject* col = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Level/Column"));
    auto* column = col->GetComponent<RoleTarget>();
    data->SetRoleTargetEffectPath("Prefabs/Effect/Hit_RoleTarget");
    column->SetNumber(1, 10);
    Collider* hitbox = col->GetComponent<Collider>();
    NormalBullet* b = Bullet({0, 1, -1}, 4);
    b->OnTriggerEnter(hitbox);
    EXPECT_EQ(column->number(), 6);
    EXPECT_EQ(effects->childCount(), 1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    column->OnDamage(100);
    ASSERT_TRUE(column->IsFracture());
    b = Bullet({0, 1, -1}, 4);
    b->OnTriggerEnter(hitbox);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(effects->childCount(), 1);
    EXPECT_EQ(column->number(), 0);
    // Other tags let the bullet fly on.
    b = Bullet({0, 1, -1}, 4);
    b->OnTriggerEnter(Toucher("Role"));
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(WeaponTest, CubeKnockedBackAndBrokenPaysTheLevelOnce) {
    PlayerData::Instance().SceneLevel.SetValue(7);
    PlayerData::Instance().DamageLv.SetValue(1);
    SetFireRate(2); // cube hit points 4
    GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Level/Cube"));
    go->transform()->SetPosition({0, 0.55f, 10});
    auto* cube = go->GetComponent<CubeUnit>();
    ASSERT_EQ(cube->number(), 4);
    const int coins = PlayerData::Instance().Gold;
    WeaponUnit* gun = Gun();
    gun->transform()->SetPosition({0, 0.6f, 0});
    gun->mDamage = 16; // a soldier of 16: 4 per hit
    gun->DoShoot();
    Seconds(0.5f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(PlayerData::Instance().Gold - coins, 7);
    cube->Damage(4); // a late hit on a broken cube pays nothing more
    EXPECT_EQ(PlayerData::Instance().Gold - coins, 7);
}

TEST_F(WeaponTest, CubeThatSurvivesIsPushedAwayFromTheSquad) {
    SetFireRate(5);
    GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/Level/Cube"));
    go->transform()->SetPosition({0, 0.55f, 10});
    auto* cube = go->GetComponent<CubeUnit>();
    Frames(5);
    WeaponUnit* gun = Gun();
    gun->transform()->SetPosition({0, 0.6f, 0});
    gun->mDamage = 2;
    gun->DoShoot();
    Seconds(0.4f);
    EXPECT_EQ(cube->number(), 9);
    EXPECT_GT(go->transform()->position().z, 10.0f);
}

TEST_F(WeaponTest, BulletTimesOutAndAParkedBulletForgetsItsTimeOut) {
    NormalBullet* b = Bullet({0, 30, 0}, 1); // in the air, far from everything
    const float life = b->duration;
    Seconds(life - 0.2f);
    GamePools::Instance()->Despawn(b->gameObject());
    // Taken out again at once: it lives a whole lifetime from the new launch.
    NormalBullet* again = Bullet({0, 30, 0}, 1);
    ASSERT_EQ(again, b);
    Seconds(0.4f);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    Seconds(life - 0.3f);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}
