// A sound loaded by path under "Sounds/" (WAV or OGG). Knows its format and length without an
// audio device (headers are parsed here), so headless runs time sounds as a phone would.
// The encoded bytes stay with the clip for the device to decode; UnloadAudioData frees them.
// A large file (music) is read only where its header sits until a device that plays samples
// asks for them (LoadAudioData).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioClip {
public:
    enum class Format : uint8_t { Wav, Vorbis, Opus };

    [[nodiscard]] const std::string& name() const { return _name; } // last path element
    [[nodiscard]] const std::string& path() const { return _path; }
    [[nodiscard]] Format format() const { return _format; }
    [[nodiscard]] float length() const { return _length; } // seconds
    [[nodiscard]] int frequency() const { return _frequency; }
    [[nodiscard]] int channels() const { return _channels; }

    // The clip at "Sounds/<name>" or any resource path, shared by everyone who asks and kept for
    // the next level; nullptr
    // (with a logged error naming the file) when it is missing or not a sound we can read.
    [[nodiscard]] static std::shared_ptr<AudioClip> Load(std::string_view path);
    // Reads a clip from bytes; `label` names it in errors. Nullptr when the bytes are damaged.
    [[nodiscard]] static std::shared_ptr<AudioClip> FromBytes(std::string_view label,
                                                              std::vector<uint8_t> bytes);
    static void ClearCache();
    // Drops what the audio device decoded for every cached clip (the device calls it as it
    // closes; the encoded bytes stay).
    static void ReleaseDeviceData();

    // Encoded file bytes (empty after UnloadAudioData, and for a large file until it is first
    // played on a device that decodes, until LoadAudioData).
    [[nodiscard]] const std::vector<uint8_t>& data() const { return _data; }
    [[nodiscard]] bool loaded() const { return !_data.empty(); }
    void UnloadAudioData();
    bool LoadAudioData();

    // Decoded form kept by the audio device; dropped with the data.
    [[nodiscard]] const std::shared_ptr<void>& deviceData() const { return _deviceData; }
    void SetDeviceData(std::shared_ptr<void> data) { _deviceData = std::move(data); }

    // Header parsing (exposed for tests): fill format, rate, channels and length, or log an
    // error naming `label` and the problem and return false.
    static bool ParseWav(std::string_view label, const std::vector<uint8_t>& bytes, AudioClip& out);
    static bool ParseOgg(std::string_view label, const std::vector<uint8_t>& bytes, AudioClip& out);

private:
    enum class Parse : uint8_t { Ok, Failed, Short }; // Short: the header reaches past what was read
    struct Probe;
    // Header reads larger files start with: this much from each end.
    static constexpr size_t kProbeBytes = 64 * 1024;
    static Parse ParseWav(std::string_view label, const Probe& bytes, AudioClip& out);
    static Parse ParseOgg(std::string_view label, const Probe& bytes, AudioClip& out);
    static Parse ParseHeader(std::string_view label, const Probe& bytes, AudioClip& out);
    static Parse Failed(std::string_view label, const char* what);
    [[nodiscard]] static std::shared_ptr<AudioClip> Read(std::string_view path);
    void SetPath(std::string_view path);

    std::string _name, _path;
    Format _format = Format::Wav;
    float _length = 0;
    int _frequency = 0;
    int _channels = 0;
    std::vector<uint8_t> _data;
    std::shared_ptr<void> _deviceData;
};
