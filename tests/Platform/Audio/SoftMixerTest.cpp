// Our own mixing for the browser's audio: voices summed at their volumes, loops wrapping,
// one-shots ending by themselves, stale voices that cannot touch a reused slot, mute, clipping.
#include "Platform/Audio/SoftMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Samples are interleaved left and right, so a clip of four floats is two frames; the tests count
// on this when they work out when a clip ends.
SoftMixer::Samples Clip(std::vector<float> stereo) {
    return std::make_shared<const std::vector<float>>(std::move(stereo));
}

std::vector<float> Mix(SoftMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f); // stale garbage to be overwritten
    m.Mix(out.data(), frames);
    return out;
}

} // namespace

TEST(SoftMixer, VoicesAddAtTheirVolumesAndAOneShotEndsWithItsSamples) {
    SoftMixer m;
    SoftMixer::Voice once = m.Play(Clip({0.5f, 0.5f, 0.25f, 0.25f}), false, 1.0f);
    SoftMixer::Voice loop = m.Play(Clip({0.1f, -0.1f}), true, 0.5f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    // Frame 0 is 0.5 + 0.1 * 0.5 = 0.55 left and 0.5 - 0.05 = 0.45 right. The one-shot has two
    // frames, so the third holds the loop alone. Floats are compared exactly here.
    EXPECT_EQ(Mix(m, 3), (std::vector<float>{0.55f, 0.45f, 0.3f, 0.2f, 0.05f, -0.05f}));
    EXPECT_FALSE(m.Playing(once));
    EXPECT_TRUE(m.Playing(loop));
    EXPECT_EQ(Mix(m, 2), (std::vector<float>{0.05f, -0.05f, 0.05f, -0.05f})); // the loop wraps
}

TEST(SoftMixer, AStaleVoiceCannotStopOrChangeTheSoundThatReusedItsSlot) {
    SoftMixer m;
    SoftMixer::Voice first = m.Play(Clip({0.2f, 0.2f}), false, 1.0f);
    (void)Mix(m, 1); // over: its slot is free again
    SoftMixer::Voice second = m.Play(Clip({0.4f, 0.4f}), true, 1.0f);
    // The handle must differ even when the slot is the same, or the two calls on the old handle
    // below would silence the new loop.
    ASSERT_NE(first, second);
    m.Stop(first);
    m.SetVolume(first, 0.0f);
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.4f, 0.4f}));
    m.SetVolume(second, 0.5f);
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.2f, 0.2f}));
    m.Stop(second);
    // With no voice left, Mix still has to write zeros; skipping the buffer would leave the 99s.
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.0f, 0.0f}));
}

TEST(SoftMixer, MuteSilencesWithoutStoppingAndTheSumIsClipped) {
    SoftMixer m;
    SoftMixer::Voice loud = m.Play(Clip({0.9f, -0.9f}), true, 1.0f);
    (void)m.Play(Clip({0.9f, -0.9f}), true, 1.0f);
    // 0.9 + 0.9 = 1.8 is held to 1.0, and -1.8 to -1.0.
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{1.0f, -1.0f}));
    m.SetMuted(true);
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_TRUE(m.Playing(loud));
    m.SetMuted(false);
    EXPECT_EQ(Mix(m, 1), (std::vector<float>{1.0f, -1.0f}));
}

TEST(SoftMixer, NothingToPlayOrNoFreeVoiceGivesNoVoice) {
    SoftMixer m;
    EXPECT_EQ(m.Play(nullptr, false, 1.0f), 0u);
    EXPECT_EQ(m.Play(Clip({}), false, 1.0f), 0u);
    // Loops keep their slots, so this fills the mixer; one more Play must be refused rather than
    // take over a sounding voice.
    for (int i = 0; i < SoftMixer::kVoices; ++i)
        ASSERT_NE(m.Play(Clip({0.0f, 0.0f}), true, 1.0f), 0u);
    EXPECT_EQ(m.Play(Clip({0.0f, 0.0f}), true, 1.0f), 0u);
}
