// Sound and vibration: stored switches and their defaults, muted effects, the linear source's
// length, music that does not restart, and the vibration window.
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Services/SoundManager.h"
#include "Services/VibratorTool.h"
#include "Support/GameUiFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Counts what reaches the device.
class CountingDevice : public AudioDevice {
public:
    // Play returns its running count as the voice, so voices start at 1 and differ from one
    // another.
    int plays = 0, oneShots = 0;
    Voice Play(AudioClip&, bool, float) override { return ++plays; }
    void PlayOneShot(AudioClip&, float) override { ++oneShots; }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetMuted(bool) override {}
};

class CountingVibration : public VibrationPlugin {
public:
    // Static because the plugin object is handed over to VibratorTool, and the test can still read
    // the count without a pointer to it.
    static inline int shakes = 0;
    void StartShock(int64_t time, int amplitude) override {
        EXPECT_EQ(time, 60);
        EXPECT_EQ(amplitude, 5);
        ++shakes;
    }
};

// A mono 16-bit WAV of `samples` samples at 8 kHz.
std::vector<char> Wav(uint32_t samples) {
    // Two bytes per sample: 4000 samples give 8000 data bytes, a file of 8044 bytes and half a
    // second of silence.
    const uint32_t data = samples * 2, rate = 8000, byteRate = rate * 2;
    std::vector<char> b(44 + data, 0);
    // The values are copied in the machine's own byte order, which fits the little-endian WAV
    // format only on a little-endian machine.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    std::memcpy(&b[0], "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36 plus the data.
    put32(4, 36 + data);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, byteRate);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, data);
    return b;
}

class SoundTest : public GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        PlayerPrefs::SetDirectory(store.path());
        PlayerPrefs::DeleteAll();
        // The device is a member of the fixture, so TearDown has to unregister it before the
        // fixture is destroyed.
        AudioDevice::SetCurrent(&device);
        // At 8 kHz the clips last 0.5, 2 and 1 seconds.
        for (auto [name, samples] : {std::pair{"click", 4000u}, {"bgm", 16000u}, {"other", 8000u}}) {
            auto file = std::filesystem::path(dir.path()) / "Sounds" / (std::string(name) + ".wav");
            std::filesystem::create_directories(file.parent_path());
            auto bytes = Wav(samples);
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        // The files have just been written, so the resource index must be rebuilt and cached clips
        // dropped before anything is looked up by name.
        ResourcePath::Rescan();
        AudioClip::ClearCache();
        sound = SoundManager::Instance();
        sound->Initialize();
    }
    void TearDown() override {
        AudioDevice::SetCurrent(nullptr);
        AudioClip::ClearCache();
        VibratorTool::SetPlugin(nullptr);
        GameUiFixture::TearDown();
    }
    TempDir store;
    CountingDevice device;
    SoundManager* sound = nullptr;
};

TEST_F(SoundTest, AFreshInstallationHasEverythingOn) {
    EXPECT_TRUE(sound->SoundOn);
    EXPECT_TRUE(sound->MusicOn);
    EXPECT_TRUE(VibratorTool::Instance()->VibrateState);
    for (const char* n : {"_soundSource", "_musicSource", "_soundLinearSource"})
        EXPECT_NE(sound->transform()->Find(n), nullptr) << n;
}

TEST_F(SoundTest, SoundOffSilencesEffectsButStillTimesTheLinearClip) {
    sound->PlayOneShot("click");
    EXPECT_EQ(device.oneShots, 1);
    sound->SetSoundState(false);
    // The default passed here is 1, so reading 0 proves that the switch was really stored.
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::key_soundstate, 1), 0);
    sound->PlayOneShot("click");
    EXPECT_EQ(device.oneShots, 1);
    // 4000 samples at 8000 per second give 0.5. The length is returned although nothing reaches
    // the device, so a caller timing itself by the clip works with sound off as well. An empty or
    // unknown name gives 0.
    EXPECT_FLOAT_EQ(sound->PlaySoundLinear("click"), 0.5f);
    EXPECT_EQ(device.plays, 0);
    EXPECT_FLOAT_EQ(sound->PlaySoundLinear(""), 0);
    EXPECT_FLOAT_EQ(sound->PlaySoundLinear("missing"), 0);

    // The stored switch is read back by the next start.
    sound->Initialize();
    EXPECT_FALSE(sound->SoundOn);
    EXPECT_TRUE(sound->soundSource()->mute());
}

TEST_F(SoundTest, MusicDoesNotRestartAndMutesWithItsSwitch) {
    sound->PlayMusic("bgm");
    sound->PlayMusic("bgm");
    // The second request names the clip already playing, so the device sees a single start.
    EXPECT_EQ(device.plays, 1);
    EXPECT_TRUE(sound->musicSource()->isPlaying());

    struct Listener {
        std::vector<bool> seen;
        void On(const bool& on) { seen.push_back(on); }
    } listener;
    sound->OnMusicStateChange.Add(Extend::Event::Callback<bool>::Bind<&Listener::On>(&listener));
    sound->SetMusicState(false);
    EXPECT_TRUE(sound->musicSource()->mute());
    EXPECT_TRUE(sound->musicSource()->isPlaying()); // keeps playing, silently
    EXPECT_EQ(listener.seen, (std::vector<bool>{false}));
    EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::key_musicstate, 1), 0);

    sound->PlayMusic("other");
    sound->PlayMusic("bgm"); // its data was dropped when "other" took over; it plays again all the same
    // One start for the first "bgm", one for "other" and one for the return to "bgm". The muted
    // switch does not stop new music from starting.
    EXPECT_EQ(device.plays, 3);
    EXPECT_TRUE(sound->musicSource()->clip()->loaded());
}

TEST_F(SoundTest, VibrationShakesOnceAndDropsRequestsForTenFrames) {
    // The counter is static and outlives a test, so it starts from zero here.
    CountingVibration::shakes = 0;
    VibratorTool::SetPlugin(std::make_unique<CountingVibration>());
    VibratorTool* v = VibratorTool::Instance();
    v->StartVibrator();
    Frames(1);
    EXPECT_EQ(CountingVibration::shakes, 1);
    // The frame that shook and these nine make up the ten-frame window, after which pendingFrames
    // is 0 and the next request shakes again.
    for (int i = 0; i < 9; ++i) {
        v->StartVibrator(); // dropped: the window is open
        Frames(1);
    }
    EXPECT_EQ(CountingVibration::shakes, 1);
    EXPECT_EQ(v->pendingFrames(), 0);
    v->StartVibrator();
    Frames(1);
    EXPECT_EQ(CountingVibration::shakes, 2);

    // Lets the second window run out first, so the missing shake below can only come from the
    // switch.
    Frames(10);
    v->SetVibatorState(false);
    EXPECT_EQ(PlayerPrefs::GetInt(VibratorTool::key_VibatorState, 1), 0);
    v->StartVibrator();
    Frames(2);
    EXPECT_EQ(CountingVibration::shakes, 2);
}

} // namespace
