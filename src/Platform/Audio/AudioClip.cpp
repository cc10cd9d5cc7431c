#include "Platform/Audio/AudioClip.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"

#include <cstring>
#include <unordered_map>

namespace {

uint32_t U16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
    return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

// Clips stay loaded (and decoded, once played) across levels: the game's sounds are a few,
// and every level plays the same ones.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

bool Fail(std::string_view label, const char* what) {
    Log::Errorf("[Audio] \"%.*s\": %s", static_cast<int>(label.size()), label.data(), what);
    return false;
}

} // namespace

bool AudioClip::ParseWav(std::string_view label, const std::vector<uint8_t>& b, AudioClip& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return Fail(label, "not a RIFF/WAVE file");
    size_t pos = 12;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) return Fail(label, "format chunk is too short");
            out._channels = static_cast<int>(U16(b.data() + body + 2));
            out._frequency = static_cast<int>(U32(b.data() + body + 4));
            byteRate = U32(b.data() + body + 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(label, "data chunk before the format chunk");
            if (byteRate == 0 || out._channels == 0 || out._frequency == 0)
                return Fail(label, "format chunk gives no byte rate, channels or sample rate");
            size_t available = b.size() - body;
            if (size > available) {
                // A cut-off file still plays what is there; say so once.
                Log::Warningf("[Audio] \"%.*s\": data chunk claims %u bytes, %zu present",
                              static_cast<int>(label.size()), label.data(), size, available);
                size = static_cast<uint32_t>(available);
            }
            out._format = Format::Wav;
            out._length = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        }
        // Chunks are padded to even sizes.
        pos = body + size + (size & 1);
    }
    return Fail(label, haveFormat ? "no data chunk" : "no format chunk");
}

bool AudioClip::ParseOgg(std::string_view label, const std::vector<uint8_t>& b, AudioClip& out) {
    if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0) return Fail(label, "not an Ogg file");
    // First packet: the codec's identification header, right after the segment table.
    size_t segments = b[26];
    size_t packet = 27 + segments;
    uint64_t preSkip = 0;
    uint64_t granuleRate = 0;
    if (packet + 16 <= b.size() && b[packet] == 1 && std::memcmp(b.data() + packet + 1, "vorbis", 6) == 0) {
        out._format = Format::Vorbis;
        out._channels = b[packet + 11];
        out._frequency = static_cast<int>(U32(b.data() + packet + 12));
        granuleRate = static_cast<uint64_t>(out._frequency);
    } else if (packet + 16 <= b.size() && std::memcmp(b.data() + packet, "OpusHead", 8) == 0) {
        out._format = Format::Opus;
        out._channels = b[packet + 9];
        preSkip = U16(b.data() + packet + 10);
        out._frequency = static_cast<int>(U32(b.data() + packet + 12));
        granuleRate = 48000; // Opus granules always count 48 kHz samples
    } else {
        return Fail(label, "Ogg stream is neither Vorbis nor Opus");
    }
    if (granuleRate == 0 || out._channels == 0)
        return Fail(label, "identification header gives no rate or channels");
    // The last page's granule position is the stream's sample count. Pages whose granule is
    // -1 end no packet, so keep looking before them.
    for (size_t i = b.size() >= 27 ? b.size() - 27 : 0;; --i) {
        if (std::memcmp(b.data() + i, "OggS", 4) == 0 && b[i + 4] == 0) {
            uint64_t granule = U64(b.data() + i + 6);
            if (granule != ~uint64_t{0}) {
                uint64_t samples = granule > preSkip ? granule - preSkip : 0;
                out._length =
                    static_cast<float>(static_cast<double>(samples) / static_cast<double>(granuleRate));
                return true;
            }
        }
        if (i == 0) break;
    }
    return Fail(label, "no Ogg page with a granule position");
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view label, std::vector<uint8_t> bytes) {
    auto clip = std::make_shared<AudioClip>();
    bool ok = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 ? ParseOgg(label, bytes, *clip)
                                                                             : ParseWav(label, bytes, *clip);
    if (!ok) return nullptr;
    clip->_path = std::string(label);
    size_t slash = clip->_path.rfind('/');
    clip->_name = slash == std::string::npos ? clip->_path : clip->_path.substr(slash + 1);
    clip->_data = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::string key(path);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadBytes(path, bytes)) return nullptr;
    auto clip = FromBytes(path, std::move(bytes));
    if (clip) Cache()[key] = clip;
    return clip;
}

void AudioClip::ClearCache() {
    Cache().clear();
}

void AudioClip::ReleaseDeviceData() {
    for (auto& [path, clip] : Cache())
        clip->_deviceData.reset();
}

void AudioClip::UnloadAudioData() {
    _deviceData.reset();
    _data.clear();
    _data.shrink_to_fit();
}

bool AudioClip::LoadAudioData() {
    if (loaded()) return true;
    if (_path.empty()) return false;
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadBytes(_path, bytes)) return false;
    _data = std::move(bytes);
    return true;
}
