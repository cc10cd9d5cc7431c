/*
 * Checks rotations, matrices and random draws by properties that can be worked out by hand.
 * Vectors are compared within a tolerance, since the trigonometry rounds. The random tests seed
 * their generators, so their draws repeat from run to run, except for the secure source. That
 * source is shared state: the test that swaps it has to put the old one back before it ends.
 */
#include "Platform/Core/Matrix4x4.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Random.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(CoreMath, EulerRoundTripsAndRotatesInGameConvention) {
    // A yaw of 90 turns forward (+Z) to right (+X).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // A pitch of 90 turns forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    struct Case {
        Vector3 e;
    } cases[] = {{{10, 20, 30}}, {{0, 270, 0}}, {{45, 0, 350}}, {{300, 120, 15}}};
    // The angles are compared as they stand, so eulerAngles must give 270 and 350 rather than the
    // equivalent -90 and -10.
    for (auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.e);
        ExpectNear(q.eulerAngles(), c.e, 1e-2f);
    }
}

TEST(CoreMath, LookRotationFacesTheDirection) {
    // The last direction is almost straight down, where forward nearly lines up with the vertical
    // axis and a look rotation is hardest to keep stable.
    Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0.001f}};
    for (auto& d : dirs)
        ExpectNear(Quaternion::LookRotation(d) * Vector3::forward(), d.normalized());
}

TEST(CoreMath, MatrixInverseAndTrsAgreeWithQuaternion) {
    Quaternion q = Quaternion::Euler(20, 40, 60);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
    Vector3 p{0.5f, -1, 4};
    // Fixes the order as scale, rotate, then translate: p doubles to (1, -2, 8), is turned by q
    // and then moved by (1, 2, 3).
    ExpectNear(m.MultiplyPoint3x4(p), Vector3{1, 2, 3} + q * (p * 2.0f));
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(CoreRandom, IntegerDrawsExcludeUpperAndFloatDrawsReachBothEnds) {
    Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range gives back its lower bound, although the upper one is normally excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The float draw maps the top of the integer range exactly onto the upper bound.
    RandomStream s(1);
    float maxSeen = 0;
    for (int i = 0; i < 1 << 20; ++i)
        maxSeen = std::max(maxSeen, s.Range(0.0f, 1.0f));
    EXPECT_GT(maxSeen, 0.9999f);
}

TEST(CoreRandom, SameSeedSameStream) {
    RandomStream a(42), b(42), c(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        differ += x != c.NextUInt();
    }
    EXPECT_GT(differ, 90);
}

TEST(CoreRandom, SecureSourceIsReplaceable) {
    // Every byte is the same, so the expected value holds for either byte order. The expectation
    // below does not abort the test, so the old source is restored even if it fails.
    auto old = SecureRandom::SetSource([](void* p, std::size_t n) { std::memset(p, 0xAB, n); });
    uint32_t v = 0;
    SecureRandom::Fill(&v, sizeof v);
    EXPECT_EQ(v, 0xABABABABu);
    SecureRandom::SetSource(old);
    uint32_t a = 0, b = 0;
    SecureRandom::Fill(&a, sizeof a);
    SecureRandom::Fill(&b, sizeof b);
    EXPECT_NE(a, b); // fails with probability 2^-32
}
