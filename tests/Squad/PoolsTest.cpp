/*
 * Exercises two kinds of object pool against a running engine: the shared GamePools, which sorts
 * instances by the template they came from, and GameObjPool, a separate pool with a capacity of
 * its own. Each test starts with two tiny templates loaded from a temporary folder and a "Main"
 * object in the scene. Instances leave through Spawn and come back through Despawn or Recycle,
 * which park them under a container object. Destruction completes on a later engine step, so the
 * tests call Step before they check what is gone.
 */
#include "Platform/Core/Transform.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Shell/Main.h"
#include "Shell/Scheduler.h"
#include "Squad/AutoDespawn.h"
#include "Squad/GameObjPool.h"
#include "Squad/GamePools.h"
#include "Squad/ObjectPool.h"
#include "Squad/PoolMember.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <filesystem>
#include <fstream>

using Extend::Pool::GameObjPool;

namespace {
// Two small templates in a temporary resource root, and the "Main" object pools live under.
class PoolsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::filesystem::create_directories(dir.File("Prefabs/Test"));
        std::ofstream(dir.File("Prefabs/Test/Bullet.json")) << R"({"name": "Bullet"})";
        std::ofstream(dir.File("Prefabs/Test/Spark.json")) << R"({"name": "Spark"})";
        // The order matters: the JSON files are written first, then the root is pointed at them,
        // and templates cached under an earlier root are dropped before the two loads below.
        ResourcePath::SetRoots({dir.path()});
        Resources::UnloadAll();
        main = GameObject::Create("Main");
        bullet = Resources::LoadTemplate("Prefabs/Test/Bullet");
        spark = Resources::LoadTemplate("Prefabs/Test/Spark");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use both
        // templates without checking them.
        ASSERT_TRUE(bullet && spark);
    }
    void TearDown() override {
        // The engine goes down before the templates are unloaded, the reverse of the order in
        // SetUp.
        EngineFixture::TearDown();
        Resources::UnloadAll();
    }
    GamePools& pools() { return *GamePools::Instance(); }

    TempDir dir;
    GameObject* main = nullptr;
    const Template* bullet = nullptr;
    const Template* spark = nullptr;
};
} // namespace

TEST_F(PoolsTest, SpawnedInstancesAreReusedInStackOrder) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = pools().Spawn(bullet, parent->transform());
    GameObject* b = pools().Spawn(bullet, parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->activeSelf()); // handed out inactive
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    pools().Despawn(a);
    pools().Despawn(b);
    EXPECT_EQ(a->transform()->parent(), pools().transform());
    EXPECT_EQ(pools().Spawn(bullet, nullptr), b); // last returned, first out
    EXPECT_EQ(pools().Spawn(bullet, nullptr), a);
    // Templates are pools by identity.
    GameObject* s = pools().Spawn(spark, nullptr);
    EXPECT_EQ(s->name, "Spark");
}

TEST_F(PoolsTest, ClearAllDestroysFreeInstancesAndKeepsObjectsOut) {
    GameObject* out = pools().Spawn(bullet, nullptr);
    GameObject* parked = pools().Spawn(bullet, nullptr);
    pools().Despawn(parked);
    // A Ref turns false when its object is destroyed, so it can be tested after the step, when the
    // raw `parked` pointer must not be used.
    Ref<GameObject> parkedRef(parked);
    pools().ClearAll();
    Step();
    EXPECT_FALSE(parkedRef);
    GameObject* fresh = pools().Spawn(bullet, nullptr);
    EXPECT_NE(fresh, nullptr);
    pools().Despawn(out); // its (cleared) pool still takes it back
    EXPECT_EQ(out->transform()->parent(), pools().transform());
}

TEST_F(PoolsTest, ForeignObjectsAreRefusedAndDestroyedFreeInstancesSkipped) {
    GameObject* stranger = GameObject::Create("Stranger");
    LogCapture log;
    pools().Despawn(stranger);
    EXPECT_TRUE(log.HasError("Stranger  no pool"));
    // The refused object stays at the scene root and is not moved under the pools.
    EXPECT_EQ(stranger->transform()->parent(), nullptr);
    GameObject* a = pools().Spawn(bullet, nullptr);
    pools().Despawn(a);
    // Destroys a parked instance without telling its pool, whose free list may still refer to it.
    // The next Spawn has to pass over it and hand out a live object.
    Object::Destroy(a);
    Step();
    GameObject* b = pools().Spawn(bullet, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_TRUE(b->IsAlive());
}

TEST_F(PoolsTest, AutoDespawnReturnsItselfAfterItsDelayOnlyWhileActive) {
    main->AddComponent<Main>(); // drives the scheduler
    GameObject* fx = pools().Spawn(spark, nullptr);
    auto* auto_ = fx->AddComponent<AutoDespawn>();
    // Spawn hands the object out inactive, so the delay can be set before SetActive(true) starts
    // the countdown. The checks at 0.4 s and 0.6 s lie on either side of 0.5 s.
    auto_->delaytime = 0.5f;
    fx->SetActive(true);
    StepSeconds(0.4f);
    EXPECT_TRUE(fx->activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->transform()->parent(), pools().transform());
    // Deactivated early: the pending return is cancelled.
    GameObject* again = pools().Spawn(spark, nullptr);
    EXPECT_EQ(again, fx);
    again->SetActive(true);
    // Uses up 0.2 s of the 0.5 s delay. The second that follows the deactivation runs well past
    // the moment the return was due.
    StepSeconds(0.2f);
    again->SetActive(false);
    StepSeconds(1.0f);
    EXPECT_EQ(again->transform()->parent(), nullptr); // not returned: its owner keeps it
    // `again` is still out, so the pool has no free instance to reuse and must make another.
    EXPECT_NE(pools().Spawn(spark, nullptr), again);
}

TEST_F(PoolsTest, InterfacePoolGrowsOrDestroysPastItsCapacity) {
    struct Case {
        bool grow;
        bool kept;
        int maxAfter;
    } cases[] = {{true, true, 3}, {false, false, 2}};
    for (auto& c : cases) {
        // A capacity of 2 fills the pool with two instances, and z is a third. x and y take both
        // places again, so returning z decides the case: a growing pool raises its maximum to 3
        // and keeps z, a fixed one stays at 2 and destroys it.
        auto pool = GameObjPool::CreateFromResourceObj(bullet, 2, c.grow);
        EXPECT_EQ(pool->freeCount(), 2u);
        GameObject* x = pool->Spawn(true);
        GameObject* y = pool->Spawn(true);
        GameObject* z = pool->Spawn(true);            // empty: made on demand
        EXPECT_EQ(z->transform()->parent(), nullptr); // taken out to the scene root
        EXPECT_TRUE(z->activeSelf());
        EXPECT_TRUE(pool->Recycle(x));
        EXPECT_TRUE(pool->Recycle(y));
        LogCapture log;
        Ref<GameObject> zRef(z);
        EXPECT_EQ(pool->Recycle(z), c.kept);
        EXPECT_EQ(pool->maxCount(), c.maxAfter);
        if (c.grow) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, {"increase Prefabs/Test/Bullet pool count to :3"}));
        }
        Step();
        EXPECT_EQ(static_cast<bool>(zRef), c.kept);
        if (c.kept) {
            EXPECT_EQ(z->transform()->parent(), GameObjPool::PoolContainer()); // back in one step
            // The object's own flag stays on while the hierarchy reports it inactive, so it is
            // hidden by its parent and not by a SetActive call on the object.
            EXPECT_TRUE(z->activeSelf());
            EXPECT_FALSE(z->activeInHierarchy());
        }
        pool->CleanPool(true);
    }
}

TEST_F(PoolsTest, InterfacePoolOverASceneObjectRefusesOnceItsTemplateIsGone) {
    GameObject* coin = GameObject::Create("CoinIcon");
    // The scene object itself becomes the template and moves under the container. With capacity 0,
    // Spawn still makes an instance on demand.
    auto pool = GameObjPool::CreateFromTemplete(coin, 0);
    EXPECT_EQ(coin->transform()->parent(), GameObjPool::PoolContainer());
    GameObject* a = pool->Spawn(true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "CoinIcon");
    // Cleaning with true takes the template along, and the step completes its destruction. A later
    // Spawn then returns null and logs an error saying that the pool's template has already been
    // destroyed.
    pool->CleanPool(true);
    Step();
    LogCapture log;
    EXPECT_EQ(pool->Spawn(true), nullptr);
    EXPECT_TRUE(log.HasError("池模板已经被销毁"));
    // The container survives a scene load.
    engine->ReplaceActiveScene("Next");
    Step();
    EXPECT_NE(GameObject::Find("/GameObjPool"), nullptr);
}

// Each level destroys the instances out in its scene and makes new ones: the pool keeps count
// (and room) for the instances there are, parked or out, not for every one it ever made.
TEST_F(PoolsTest, InstancesDestroyedWithTheirSceneLeaveThePoolsCount) {
    std::shared_ptr<ObjectPool> pool;
    for (int level = 0; level < 3; ++level) {
        GameObject* scene = GameObject::Create("Level");
        GameObject* last = nullptr;
        for (int i = 0; i < 4; ++i)
            last = pools().Spawn(bullet, scene->transform());
        ASSERT_TRUE(last);
        pool = last->GetComponent<PoolMember>()->myPool.lock();
        // Despawn has to come before the scene is destroyed: it moves `last` out from under
        // `scene`, which would otherwise take it down with the other three.
        pools().Despawn(last); // parked under the pools: it outlives the level
        Object::Destroy(scene);
        Step(1);
        // Level 0 makes four instances, parks one and loses three. Level 1 reuses the parked one
        // and makes three more, so a count of every instance ever made would read 4, 7, 10 instead
        // of staying at 1.
        EXPECT_EQ(pool->aliveCount(), 1) << "level " << level;
        EXPECT_EQ(pool->freeCount(), 1u);
    }
}
