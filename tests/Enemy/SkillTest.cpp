// Skill zones and the skill effects: one opening per zone, effects that stay behind on the
// road and remove themselves, the projectile series, the truck's drive.
#include "Enemy/InstigateSkillUnit.h"
#include "Enemy/LightningSkillUnit.h"
#include "Enemy/ShitBullet.h"
#include "Enemy/ShitSkillUnit.h"
#include "Enemy/SkillTrigger.h"
#include "Enemy/TruckSkillTrigger.h"
#include "EnemyFixture.h"
#include "Platform/Physics/Rigidbody.h"
#include "Support/LogCapture.h"

#include <string>

namespace {
class SkillTest : public EnemyFixture {};
} // namespace

TEST_F(SkillTest, ZoneOpensTheChoiceOnceForTheSquadOnly) {
    GameObject* zone = Spawn("Prefabs/Level/SkillZone");
    ASSERT_NE(zone, nullptr);
    auto* trigger = zone->GetComponent<SkillTrigger>();
    ASSERT_NE(trigger, nullptr);

    // Soldiers and road objects pass through without opening anything.
    for (const char* tag : {"Role", "Untagged", "Neutral"})
        trigger->OnTriggerEnter(Toucher(tag));
    EXPECT_FALSE(trigger->isTriggered());
    EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("SkillChooseUI"));
    EXPECT_TRUE(zone->activeSelf());

    // Several contacts delivered in one step: the first opens, the rest find the zone spent.
    trigger->OnTriggerEnter(Toucher("CollectableCharacter"));
    trigger->OnTriggerEnter(Toucher("Player"));
    trigger->OnTriggerEnter(Toucher("CollectableCharacter"));
    EXPECT_TRUE(trigger->isTriggered());
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("SkillChooseUI"));

    // Closed again, the zone never reopens it.
    UIManager::Instance().CloseGameUI("SkillChooseUI");
    Frames(2);
    trigger->OnTriggerEnter(Toucher("Player"));
    EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("SkillChooseUI"));
}

TEST_F(SkillTest, ProjectileSeriesWaitsThenFiresCountShots) {
    struct Case {
        int count;
        int firedBeforeDelay, firedAfterDelay, firedAtEnd;
    };
    for (Case c : {Case{0, 0, 0, 0}, Case{3, 0, 1, 3}}) {
        GameObject* squad = GameObject::Create("Chars");
        squad->transform()->SetPosition({1, 0, 20});
        GameObject* go = Spawn("Prefabs/Effect/Skill_Shit", squad->transform());
        ASSERT_NE(go, nullptr);
        auto* unit = go->GetComponent<ShitSkillUnit>();
        unit->mCount = c.count;
        unit->mDelayTime = 0.5f;
        unit->mIntervalTime = 0.25f;
        unit->Activation();
        Seconds(0.4f);
        EXPECT_EQ(unit->shotsFired(), c.firedBeforeDelay) << c.count;
        Seconds(0.2f);
        EXPECT_EQ(unit->shotsFired(), c.firedAfterDelay) << c.count;
        Seconds(1.0f);
        EXPECT_EQ(unit->shotsFired(), c.firedAtEnd) << c.count;
        // The thrower stays with the squad.
        EXPECT_EQ(go->transform()->parent(), squad->transform());
        Object::Destroy(squad);
        Frames(1);
    }
}

TEST_F(SkillTest, StayingEffectsDetachAndRemoveThemselvesUnlessDisabled) {
    for (const char* path : {"Prefabs/Effect/Skill_Instigate", "Prefabs/Effect/Skill_Lightning"}) {
        for (bool disableEarly : {false, true}) {
            GameObject* squad = GameObject::Create("Chars");
            squad->transform()->SetPosition({2, 0, 30});
            GameObject* go = Spawn(path, squad->transform());
            ASSERT_NE(go, nullptr) << path;
            auto* skill = go->GetComponent<SkillBase>();
            go->transform()->SetLocalPosition(skill->mOffset);
            Vector3 world = go->transform()->position();
            float duration = 0;
            if (auto* i = go->GetComponent<InstigateSkillUnit>()) duration = i->mDuration;
            if (auto* l = go->GetComponent<LightningSkillUnit>()) duration = l->mDuration;
            skill->Activation();

            EXPECT_EQ(go->transform()->parent(), nullptr) << path;
            squad->transform()->SetPosition({2, 0, 60}); // the squad runs on; the effect stays
            EXPECT_EQ(go->transform()->position(), world) << path;

            Ref<GameObject> ref(go);
            if (disableEarly) go->SetActive(false);
            Seconds(duration - 0.1f);
            EXPECT_TRUE(ref) << path;
            Seconds(0.3f);
            EXPECT_EQ(static_cast<bool>(ref), disableEarly) << path << " disabled early: " << disableEarly;
            if (ref) Object::Destroy(ref.Get());
            Object::Destroy(squad);
            Frames(1);
        }
    }
}

TEST_F(SkillTest, TruckDrivesAlongItsForwardAxisThenGoes) {
    GameObject* squad = GameObject::Create("Chars");
    squad->transform()->SetEulerAngles({0, 90, 0}); // a bend: forward is world +x
    GameObject* go = Spawn("Prefabs/Effect/Skill_Truck", squad->transform());
    ASSERT_NE(go, nullptr);
    auto* truck = go->GetComponent<TruckSkillTrigger>();
    ASSERT_NE(truck->_rigidbody.Get(), nullptr);
    truck->Activation();
    EXPECT_EQ(go->transform()->parent(), nullptr);
    Vector3 v = truck->_rigidbody->velocity();
    EXPECT_NEAR(v.x, truck->mSpeed, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    float startX = go->transform()->position().x;
    Seconds(1.0f);
    EXPECT_GT(go->transform()->position().x, startX + truck->mSpeed * 0.8f);
    Ref<GameObject> ref(go);
    Seconds(truck->mDuration);
    EXPECT_FALSE(ref);
}

TEST_F(SkillTest, EveryEffectTemplateBuildsWithItsSkillComponent) {
    LogCapture log;
    for (const char* name : {"Skill_Instigate", "Skill_Lightning", "Skill_Shit", "Skill_Truck",
                             "Skill_Thunder", "Skill_ShitRain", "Skill_Tank"}) {
        GameObject* go = Spawn(std::string("Prefabs/Effect/") + name);
        ASSERT_NE(go, nullptr) << name << log.Dump();
        EXPECT_NE(go->GetComponent<SkillBase>(), nullptr) << name;
    }
    GameObject* bullet = Spawn("Prefabs/Effect/ShitBullet");
    ASSERT_NE(bullet, nullptr) << log.Dump();
    EXPECT_NE(bullet->GetComponent<ShitBullet>()->_rigidbody.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}
