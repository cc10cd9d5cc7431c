// Health columns: set-up with a captive, shrinking pieces, one burst that pays once and
// frees the captive, and captives rebuilt while the column stands.
#include "Enemy/RoleTarget.h"
#include "EnemyFixture.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TextMesh.h"
#include "Player/PlayerData.h"
#include "Squad/RoleUnit.h"
#include "Support/LogCapture.h"

namespace {
class ColumnTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        PlayerData::Instance().SceneLevel.SetValue(3);
        GameObject* go = Spawn("Prefabs/Level/Column");
        ASSERT_NE(go, nullptr);
        go->transform()->SetPosition({-3, 0, 40});
        column = go->GetComponent<RoleTarget>();
        ASSERT_NE(column, nullptr);
    }
    [[nodiscard]] float PieceScale() const { return column->rigidbodys[0]->transform()->localScale().x; }

    RoleTarget* column = nullptr;
};
} // namespace

TEST_F(ColumnTest, SetUpHoldsANeutralCaptiveAndShowsItsHealth) {
    LogCapture log;
    column->SetNumber(1, 120);
    EXPECT_EQ(column->number(), 120);
    EXPECT_EQ(column->sourceNumber(), 120);
    EXPECT_EQ(column->TextMesh->text, "120");
    EXPECT_GT(column->RoleNumber, 0);
    RoleUnit* captive = column->captive();
    ASSERT_NE(captive, nullptr) << log.Dump();
    EXPECT_EQ(captive->mNumber(), column->RoleNumber);
    EXPECT_EQ(captive->gameObject()->tag, "Neutral");
    EXPECT_EQ(captive->transform()->parent(), column->PlayerPoint.Get());
    EXPECT_EQ(captive->transform()->localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(PieceScale(), 1.0f); // untouched until the first hit
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();

    // A skin change rebuilds the captive with the same number.
    Ref<GameObject> before(captive->gameObject());
    column->ChangePlayer();
    Frames(1);
    ASSERT_NE(column->captive(), nullptr);
    EXPECT_NE(column->captive()->gameObject(), before.Get());
    EXPECT_EQ(column->captive()->mNumber(), column->RoleNumber);
}

TEST_F(ColumnTest, PiecesShrinkWithLostHealthWithinBounds) {
    struct Case {
        int remaining;
        float scale;
    };
    // 0.98 while at least 96% is left, linear below, 0.9 from 80% down.
    for (Case c : {Case{999, 0.98f}, Case{960, 0.98f}, Case{900, 0.95f}, Case{800, 0.9f}, Case{300, 0.9f}}) {
        column->SetNumber(1, 1000);
        column->OnDamage(1000 - c.remaining);
        EXPECT_NEAR(PieceScale(), c.scale, 1e-5f) << c.remaining;
        EXPECT_FALSE(column->IsFracture());
    }
}

TEST_F(ColumnTest, OverkillBreaksOncePaysOnceAndFreesTheCaptive) {
    column->SetNumber(1, 50);
    RoleUnit* captive = column->captive();
    ASSERT_NE(captive, nullptr);
    Vector3 captiveAt = captive->transform()->position();
    int coins = PlayerData::Instance().Gold;

    column->OnDamage(80);
    EXPECT_TRUE(column->IsFracture());
    EXPECT_EQ(column->number(), 0);
    EXPECT_EQ(column->TextMesh->text, "0");
    EXPECT_FALSE(column->TextMesh->gameObject()->activeSelf());
    EXPECT_FALSE(column->GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(PlayerData::Instance().Gold, coins + 3);
    for (const Ref<Rigidbody>& piece : column->rigidbodys) {
        EXPECT_FALSE(piece->isKinematic());
        EXPECT_TRUE(piece->useGravity());
    }
    EXPECT_EQ(captive->transform()->parent(), nullptr);
    EXPECT_EQ(captive->transform()->position().x, captiveAt.x);

    column->OnDamage(10); // a late bullet: no second burst, no second payment
    EXPECT_EQ(PlayerData::Instance().Gold, coins + 3);

    // A freed captive belongs to the road now: a skin change leaves him alone.
    column->ChangePlayer();
    EXPECT_EQ(column->captive(), captive);

    Seconds(0.4f);
    EXPECT_NEAR(captive->transform()->position().y, 0.5f, 1e-4f);
    Seconds(1.0f);
    EXPECT_TRUE(column->gameObject()->activeSelf());
    Seconds(1.2f);
    EXPECT_FALSE(column->gameObject()->activeSelf());
    EXPECT_NEAR(column->rigidbodys[0]->transform()->localScale().x, 0, 1e-4f);
}
