// Skill zones and the skill effects: one opening per zone, effects that stay behind on the
// road and remove themselves, the projectile series, the truck's drive.
#include "Config/ConfigManger.h"
#include "Enemy/InstigateSkillUnit.h"
#include "Enemy/LightningSkillUnit.h"
#include "Enemy/ShitBullet.h"
#include "Enemy/ShitSkillUnit.h"
#include "Enemy/SkillManager.h"
#include "Enemy/SkillTrigger.h"
#include "Enemy/TruckSkillTrigger.h"
#include "EnemyFixture.h"
#include "Level/LevelController.h"
#include "Platform/Physics/Rigidbody.h"
#include "Squad/RoleBornManager.h"
#include "Support/LogCapture.h"
#include "UI/UIBase.h"

#include <string>
#include <vector>

namespace {
// Most cases spawn a template, call Activation or OnTriggerEnter by hand, then advance simulated
// time and look at parent, position and lifetime. A Ref taken before the wait tells whether an
// effect has destroyed itself. The last case goes through SkillManager instead, with a level
// controller whose state decides which parent a skill gets and whether it is created at all.
class SkillTest : public EnemyFixture {};

// A stand-in choice panel that counts its openings and closes at once, so a second
// opening would show again rather than only come to the front.
struct CountingChoice : UIBase {
    void OnShow(const UIParams&) override {
        ++opened;
        // The name must match the one the zone case registers, or the panel would stay open and
        // hide a second opening.
        UIManager::Instance().CloseGameUI("SkillChooseUI");
    }
    // Static because the case registers only the type and holds no instance to ask. The value
    // outlives a case, so it has to be zeroed before use.
    static inline int opened = 0;
};
} // namespace

TEST_F(SkillTest, ZoneOpensTheChoiceOnceForTheSquadOnly) {
    CountingChoice::opened = 0;
    UIManager::Instance().ClassRegistry().Init();
    UIManager::Instance().ClassRegistry().Register<CountingChoice>("SkillChooseUI");

    GameObject* zone = Spawn("Prefabs/Level/SkillZone");
    ASSERT_NE(zone, nullptr);
    auto* trigger = zone->GetComponent<SkillTrigger>();
    ASSERT_NE(trigger, nullptr);

    // Soldiers and road objects pass through without opening anything.
    for (const char* tag : {"Role", "Untagged", "Neutral"})
        trigger->OnTriggerEnter(Toucher(tag));
    EXPECT_FALSE(trigger->isTriggered());
    EXPECT_EQ(CountingChoice::opened, 0);
    EXPECT_TRUE(zone->activeSelf());

    // Several contacts delivered in one step: the first opens, the rest find the zone spent.
    trigger->OnTriggerEnter(Toucher("CollectableCharacter"));
    trigger->OnTriggerEnter(Toucher("Player"));
    trigger->OnTriggerEnter(Toucher("CollectableCharacter"));
    EXPECT_EQ(CountingChoice::opened, 1);
    EXPECT_TRUE(trigger->isTriggered());
    EXPECT_FALSE(zone->activeSelf());
    Frames(2);
    // Calls the handler directly on a zone that is already inactive, so it is the zone's own spent
    // state that has to refuse the contact, even frames later.
    trigger->OnTriggerEnter(Toucher("Player"));
    EXPECT_EQ(CountingChoice::opened, 1);
}

TEST_F(SkillTest, ProjectileSeriesWaitsThenFiresCountShots) {
    // The three expectations are read 0.4, 0.6 and 1.6 s after Activation.
    struct Case {
        int count;
        int firedBeforeDelay, firedAfterDelay, firedAtEnd;
    };
    // With a delay of 0.5 and an interval of 0.25, three shots are due at about 0.5, 0.75 and 1.0
    // s: none by 0.4, one by 0.6, three by 1.6. A fourth would be due at 1.25, so the last reading
    // also shows that the series stops. A count of zero must not fire even the first shot.
    for (Case c : {Case{0, 0, 0, 0}, Case{3, 0, 1, 3}}) {
        GameObject* squad = GameObject::Create("Chars");
        squad->transform()->SetPosition({1, 0, 20});
        GameObject* go = Spawn("Prefabs/Effect/Skill_Shit", squad->transform());
        ASSERT_NE(go, nullptr);
        auto* unit = go->GetComponent<ShitSkillUnit>();
        // Set before Activation so that the series runs on these numbers and not on the
        // template's.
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
        // Each effect runs twice: once left alone, once switched off right after it starts.
        for (bool disableEarly : {false, true}) {
            GameObject* squad = GameObject::Create("Chars");
            squad->transform()->SetPosition({2, 0, 30});
            GameObject* go = Spawn(path, squad->transform());
            ASSERT_NE(go, nullptr) << path;
            auto* skill = go->GetComponent<SkillBase>();
            go->transform()->SetLocalPosition(skill->mOffset);
            // Taken while the effect is still a child of the squad, so the later comparison shows
            // that detaching kept the world position and did not reinterpret the local offset.
            Vector3 world = go->transform()->position();
            // Read from whichever component the template carries, so the waits below follow the
            // balance data.
            float duration = 0;
            if (auto* i = go->GetComponent<InstigateSkillUnit>()) duration = i->mDuration;
            if (auto* l = go->GetComponent<LightningSkillUnit>()) duration = l->mDuration;
            skill->Activation();

            EXPECT_EQ(go->transform()->parent(), nullptr) << path;
            squad->transform()->SetPosition({2, 0, 60}); // the squad runs on; the effect stays
            EXPECT_EQ(go->transform()->position(), world) << path;

            Ref<GameObject> ref(go);
            if (disableEarly) go->SetActive(false);
            // Brackets the end of the effect: for a duration of 5 s it must exist at 4.9 s and be
            // gone at 5.2 s.
            Seconds(duration - 0.1f);
            EXPECT_TRUE(ref) << path;
            Seconds(0.3f);
            // An effect disabled early does not remove itself when its time is up, so the case
            // destroys it below.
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
    // Allows a fifth of the distance for start-up and step size: at speed 10 the truck must pass
    // startX + 8 within the second.
    EXPECT_GT(go->transform()->position().x, startX + truck->mSpeed * 0.8f);
    Ref<GameObject> ref(go);
    // One second has already gone by, so this wait ends a full second after the truck's duration.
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
    EXPECT_NE(bullet->GetComponent<ShitBullet>()->rigidbody(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(SkillTest, UsedSkillRidesWithTheSquadUntilTheFinishAndNotAfterAResult) {
    ConfigManger::Instance().Initialize();
    GameObject* level = GameObject::Create("Level");
    auto* controller = level->AddComponent<LevelController>();
    GameObject* squadObject = GameObject::Create("Squad");
    squadObject->transform()->SetPosition({0, 0, 80});
    auto* squad = squadObject->AddComponent<RoleBornManager>();
    // The two possible parents are separate objects, so the checks below can tell which one Create
    // picked: the soldiers' parent during the run, the squad object after the finish.
    GameObject* chars = GameObject::Create("Chars");
    chars->transform()->SetPosition({1.5f, 0, 80});
    squad->CharParent = chars->transform();
    controller->mRoleBornManager = squad;
    std::vector<uint32_t> used;
    // Writes through a pointer into the case's own vector, which keeps the ids in the order of the
    // calls.
    struct Spy : Object {
        std::vector<uint32_t>* out;
        void OnUse(uint32_t id) { out->push_back(id); }
    };
    Spy spy;
    spy.out = &used;
    SkillManager::Instance().UseSkill.Add(Extend::Event::MakeCallback<&Spy::OnUse>(&spy));

    const uint32_t shit = 3; // stays attached to its parent
    // An effect that detaches on Activation would have no parent left to check once Create
    // returns.
    SkillBase* running = SkillManager::Instance().Create(shit);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->transform()->parent(), chars->transform());
    EXPECT_EQ(running->transform()->localPosition(), running->mOffset);

    controller->RoadFinish();
    SkillBase* finished = SkillManager::Instance().Create(shit);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->transform()->parent(), squadObject->transform());

    LogCapture log;
    EXPECT_EQ(SkillManager::Instance().Create(999), nullptr); // not in the table
    EXPECT_TRUE(log.HasError("999")) << log.Dump();

    controller->CheckGameWin(); // no zombies: the run is won
    ASSERT_EQ(controller->GameStatus(), Status::Victory);
    EXPECT_EQ(SkillManager::Instance().Create(shit), nullptr);
    // Only the two successful calls are reported; the unknown id and the attempt after the victory
    // raise no event.
    EXPECT_EQ((std::vector<uint32_t>{shit, shit}), used);
    // The callback holds the address of a local, so it must leave the shared event before spy goes
    // out of scope.
    SkillManager::Instance().UseSkill.Remove(Extend::Event::MakeCallback<&Spy::OnUse>(&spy));
}
