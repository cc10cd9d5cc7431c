// Clip lengths from WAV and OGG headers made here (the null device must time sounds without
// decoding them), damaged files, and a source's isPlaying on the real and scaled clocks.
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/NullAudioDevice.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/ResourcePath.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Writes the low byte first, the byte order of WAV and OGG fields. Bits above the lowest 16 are
// dropped, which Put32 relies on when it splits a value.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
void Put64(std::vector<uint8_t>& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}
// Appends the characters without the terminating zero, since tags in these formats have a fixed
// length.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + std::strlen(tag));
}

// A PCM WAV of `seconds` of silence; `claimed` overrides the data chunk's size field.
std::vector<uint8_t> Wav(int rate, int channels, int bits, float seconds, bool extraChunk = false,
                         int64_t claimed = -1) {
    // Bytes for one sample on all channels: stereo at 16 bits gives 2 * 16 / 8 = 4.
    uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
    // The number of samples is cut to a whole number before it is multiplied, so the data never
    // ends within a block: 44100 * 1.25 = 55125 samples, times 4 bytes is 220500.
    auto dataSize = static_cast<uint32_t>(static_cast<float>(rate) * seconds) * blockAlign;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The overall size is left at 0, so a reader has to go by the chunks and the bytes present,
    // not by this field.
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (extraChunk) { // odd-sized chunk before fmt: tests the padding rule
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0});
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, from which a length follows as data size over byte rate: 8000 bytes at
    // 16000 per second last 0.5 s.
    Put32(b, static_cast<uint32_t>(rate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, static_cast<uint32_t>(bits));
    PutTag(b, "data");
    // Just the size field is overridden. The data appended below keeps its real size, which is how
    // a file cut short is imitated.
    Put32(b, claimed >= 0 ? static_cast<uint32_t>(claimed) : dataSize);
    b.resize(b.size() + dataSize);
    return b;
}

// Writes a page with a single segment. The header takes 28 bytes, so the packet starts at offset
// 28 of the page, and its size must fit the one length byte: 255 at most.
void OggPage(std::vector<uint8_t>& b, uint64_t granule, const std::vector<uint8_t>& packet) {
    PutTag(b, "OggS");
    b.push_back(0); // version
    b.push_back(0); // header type
    Put64(b, granule);
    Put32(b, 1); // serial
    Put32(b, 0); // sequence
    Put32(b, 0); // checksum (not checked by the length reader)
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
}

// Builds an identification page, two data pages and a closing page. For Vorbis the granule counts
// samples at the stream's own rate, so the length is the last granule over the rate: 132300 /
// 44100 = 3 s.
std::vector<uint8_t> Vorbis(int rate, int channels, uint64_t lastGranule) {
    std::vector<uint8_t> id = {1};
    PutTag(id, "vorbis");
    Put32(id, 0);
    id.push_back(static_cast<uint8_t>(channels));
    Put32(id, static_cast<uint32_t>(rate));
    id.resize(30);
    std::vector<uint8_t> b;
    OggPage(b, 0, id);
    OggPage(b, lastGranule / 2, std::vector<uint8_t>(40, 7));
    OggPage(b, lastGranule, std::vector<uint8_t>(40, 7));
    // All bits set is the mark for a page without a granule. Taken as a number it would give an
    // enormous length, so a reader has to pass over it and use the page before.
    OggPage(b, ~uint64_t{0}, std::vector<uint8_t>(10, 7)); // a page that ends no packet
    return b;
}

// Opus granules run at 48 kHz whatever input rate the header states, and they include the
// pre-skip. A last granule of 96312 with a pre-skip of 312 gives 96000 / 48000 = 2 s, while the
// reported frequency is still the 44100 written here.
std::vector<uint8_t> Opus(uint32_t preSkip, uint64_t lastGranule) {
    std::vector<uint8_t> id;
    PutTag(id, "OpusHead");
    id.push_back(1);
    id.push_back(2);
    Put16(id, preSkip);
    Put32(id, 44100);
    Put16(id, 0);
    id.push_back(0);
    std::vector<uint8_t> b;
    OggPage(b, 0, id);
    OggPage(b, lastGranule, std::vector<uint8_t>(40, 7));
    return b;
}

TEST(AudioClip, LengthFromHeaders) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float seconds;
        int rate, channels;
    };
    const Case cases[] = {
        {"mono 8 kHz 16-bit", Wav(8000, 1, 16, 0.5f), 0.5f, 8000, 1},
        {"stereo 44.1 kHz 16-bit", Wav(44100, 2, 16, 1.25f), 1.25f, 44100, 2},
        {"8-bit with a padded chunk first", Wav(22050, 1, 8, 0.2f, true), 0.2f, 22050, 1},
        {"vorbis 44.1 kHz", Vorbis(44100, 2, 44100 * 3), 3.0f, 44100, 2},
        {"vorbis 22.05 kHz", Vorbis(22050, 1, 11025), 0.5f, 22050, 1},
        {"opus with pre-skip", Opus(312, 48000 * 2 + 312), 2.0f, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::FromBytes(std::string("Sounds/") + c.name, c.bytes);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4f);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
    }
}

TEST(AudioClip, DamagedFilesAreRefusedWithTheirName) {
    std::vector<uint8_t> noData = Wav(8000, 1, 16, 0.1f);
    // The data tag sits at 36: 12 bytes of RIFF header, 8 of chunk header and 16 of format.
    // Renaming it leaves a well-formed file with an unknown chunk in its place.
    std::memcpy(noData.data() + 36, "junk", 4);
    std::vector<uint8_t> zeroRate = Wav(8000, 1, 16, 0.1f);
    // Offset 24 is the sample rate and 28 the byte rate; clearing both leaves nothing to divide
    // the data size by.
    std::memset(zeroRate.data() + 24, 0, 8);
    std::vector<uint8_t> oggOther = Vorbis(8000, 1, 800);
    // The first packet starts at 28 with a type byte, so the codec name begins at 29. "theora" has
    // the same six letters' length, which keeps the page intact.
    std::memcpy(oggOther.data() + 29, "theora", 6);
    std::vector<uint8_t> oggShort = Vorbis(8000, 1, 800);
    // 28 bytes of page header and two of the packet remain, too few to recognise a codec.
    oggShort.resize(30);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
        {"no data chunk", noData, "no data chunk"},
        {"zero rate", zeroRate, "no byte rate"},
        {"ogg of another codec", oggOther, "neither Vorbis nor Opus"},
        {"ogg cut short", oggShort, "neither Vorbis nor Opus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromBytes(c.name, c.bytes));
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Audio]", c.name, c.why})) << log.Dump();
    }
}

TEST(AudioClip, TruncatedWavPlaysWhatIsThere) {
    LogCapture log;
    // The header claims 160000 bytes, 10 s, while 8000 are present. The length must come from what
    // is there, 0.5 s, with one warning and no refusal.
    auto clip = AudioClip::FromBytes("Sounds/cut", Wav(8000, 1, 16, 0.5f, false, 8000 * 2 * 10));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

class AudioSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioDevice::SetCurrent(&device);
        source = GameObject::Create("Sound")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::FromBytes("Sounds/hit", Wav(8000, 1, 16, 0.5f)));
    }
    // The device is a member of the fixture, so it has to be unset before the fixture is
    // destroyed. Time is reset because tests change timeScale, which would carry over into the
    // next one.
    void TearDown() override {
        EngineFixture::TearDown();
        AudioDevice::SetCurrent(nullptr);
        Time::Reset();
    }
    NullAudioDevice device;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOnTheRealClock) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::timeScale = 0; // a paused game does not hold the sound
    // 0.4 s is inside the 0.5 s clip; the further 0.2 s below takes it past the end, all while the
    // game's own time stands still.
    StepSeconds(0.4f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.plays(), 1);
}

TEST_F(AudioSourceTest, ScaledClockAndLoopAndStop) {
    source->useScaledTime = true;
    source->Play();
    Time::timeScale = 0;
    // On the scaled clock a full second of pause uses up none of the clip. The 0.6 s after it do,
    // and the sound ends.
    StepSeconds(1);
    EXPECT_TRUE(source->isPlaying());
    Time::timeScale = 1;
    StepSeconds(0.6f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    // The first voice has run out by the clock but the source still holds it, so starting again
    // stops it on the device. That is the first of the two stops counted below.
    source->Play();
    StepSeconds(2);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.stops(), 2); // the replaced voice, then the explicit stop
}

TEST_F(AudioSourceTest, MutedSourceSkipsOneShotsButKeepsItsVoice) {
    auto clip = AudioClip::FromBytes("Sounds/coin", Wav(8000, 1, 16, 0.1f));
    source->PlayOneShot(*clip);
    source->SetMute(true);
    // The source drops this one-shot before the device sees it, which keeps the count at 1. A
    // normal Play still goes through while muted, so the voice exists when the sound is turned on
    // again.
    source->PlayOneShot(*clip);
    EXPECT_EQ(device.oneShots(), 1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device.plays(), 1);
}

TEST_F(AudioSourceTest, UnloadedClipKeepsItsLength) {
    // Releases the samples but not what was read from the header, so timing keeps working for an
    // unloaded clip.
    source->clip()->UnloadAudioData();
    EXPECT_FALSE(source->clip()->loaded());
    EXPECT_NEAR(source->clip()->length(), 0.5f, 1e-4f);
}

// Sound files read from a resource root: a large one is read only where its header sits.
class AudioFileTest : public EngineFixture {
protected:
    // Points resource lookup at a temporary folder and keeps the old roots to put back afterwards.
    // The clip cache is emptied on both sides, since a clip cached under the same path would be
    // returned instead of the new file.
    void SetUp() override {
        EngineFixture::SetUp();
        _oldRoots = ResourcePath::Roots();
        ResourcePath::SetRoots({dir.path()});
        AudioClip::ClearCache();
    }
    void TearDown() override {
        AudioDevice::SetCurrent(nullptr);
        AudioClip::ClearCache();
        ResourcePath::SetRoots(_oldRoots);
        EngineFixture::TearDown();
    }
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        const std::string file = dir.File(path);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The set of known files was built earlier; without a new scan the file just written would
        // not be found.
        ResourcePath::Rescan();
    }
    // A device that plays samples: it needs the clip's bytes.
    class DecodingDevice : public AudioDevice {
    public:
        // A copy, so the test can compare it with the file's bytes after Play has returned.
        std::vector<uint8_t> played;
        Voice Play(AudioClip& clip, bool, float) override {
            played = clip.data();
            return 1;
        }
        void PlayOneShot(AudioClip&, float) override {}
        void Stop(Voice) override {}
        void SetVolume(Voice, float) override {}
        void SetMuted(bool) override {}
    };
    TempDir dir;

private:
    std::vector<std::string> _oldRoots;
};

// A Vorbis stream of `pages` full data pages; `endPages` pages that end no packet follow
// the last one with a granule.
std::vector<uint8_t> LongVorbis(int pages, uint64_t lastGranule, int endPages) {
    std::vector<uint8_t> b = Vorbis(44100, 2, lastGranule);
    // The closing page is 28 bytes of header plus a packet of 10, hence 38.
    b.resize(b.size() - 38); // drop the short closing page: the stream goes on below
    // 255 is the largest packet the single length byte can describe, so 600 pages come to 600 *
    // 283 = 169800 bytes.
    const std::vector<uint8_t> full(255, 7);
    for (int i = 1; i <= pages; ++i)
        OggPage(b, lastGranule * static_cast<uint64_t>(i) / static_cast<uint64_t>(pages), full);
    // With 300 of these pages the last usable granule lies 84900 bytes before the end of the file,
    // so looking at a short piece of the tail is not enough to find the length.
    for (int i = 0; i < endPages; ++i)
        OggPage(b, ~uint64_t{0}, full);
    return b;
}

TEST_F(AudioFileTest, LengthsOfSmallAndLargeFilesWhereverTheirHeadersSit) {
    std::vector<uint8_t> listFirst = Wav(8000, 1, 16, 10);
    std::vector<uint8_t> list;
    PutTag(list, "LIST");
    Put32(list, 70000);
    list.resize(list.size() + 70000);
    // Offset 12 is right after "WAVE". The inserted chunk moves the format chunk to 12 + 8 + 70000
    // = 70020, so the reader has to follow chunk sizes instead of expecting the format near the
    // start.
    listFirst.insert(listFirst.begin() + 12, list.begin(), list.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        float seconds;
        int warnings;
    };
    const Case cases[] = {
        {"short", Wav(8000, 1, 16, 0.5f), 0.5f, 0},
        {"long", Wav(8000, 1, 16, 10), 10, 0},
        {"long with its format past the first bytes", listFirst, 10, 0},
        {"long and cut off", Wav(8000, 1, 16, 10, false, 8000 * 2 * 20), 10, 1},
        {"long vorbis", LongVorbis(600, 44100 * 4, 1), 4, 0},
        {"long vorbis ending in pages without a granule", LongVorbis(600, 44100 * 4, 300), 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WAV and OGG data share one extension here, so the format has to be recognised from the
        // content. Load is given the path without the extension.
        Write(std::string("Sounds/") + c.name + ".snd", c.bytes);
        LogCapture log;
        auto clip = AudioClip::Load(std::string("Sounds/") + c.name);
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_NEAR(clip->length(), c.seconds, 1e-4f);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    }

    // A large file with no known header must be refused with the same message as a small one,
    // naming its path.
    Write("Sounds/junk.snd", std::vector<uint8_t>(300000, 'x'));
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load("Sounds/junk"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Audio]", "Sounds/junk", "not a RIFF/WAVE"})) << log.Dump();
}

TEST_F(AudioFileTest, ALargeClipIsReadWholeOnlyForADeviceThatDecodes) {
    const std::vector<uint8_t> bytes = Wav(8000, 1, 16, 10);
    Write("Sounds/bgm.wav", bytes);
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->loop = true;
    source->SetClipPath("Sounds/bgm");
    ASSERT_TRUE(source->clip());
    // The clip is known and has its length, but its 160000 bytes of samples have not been kept in
    // memory.
    EXPECT_FALSE(source->clip()->loaded());

    NullAudioDevice silent;
    AudioDevice::SetCurrent(&silent);
    // The silent device times the sound from the length alone, so playing must not bring the
    // samples in.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(silent.plays(), 1);
    EXPECT_FALSE(source->clip()->loaded());

    DecodingDevice speaker;
    AudioDevice::SetCurrent(&speaker);
    // This device asks for the clip's data, and that request makes the whole file be read. What it
    // receives must equal the file byte for byte, not just the part around the header.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(speaker.played, bytes);

    // A file gone by the time it is first played does not play there.
    source->clip()->UnloadAudioData();
    // Removed after the unload, so the next Play has neither bytes in memory nor a file to read
    // them from, and the source must not report itself as playing.
    std::filesystem::remove(dir.File("Sounds/bgm.wav"));
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
