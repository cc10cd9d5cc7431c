/*
 * Turns WAV and Ogg files into clips whose format and length come from the headers alone, and
 * caches them by path. Load asks the cache first, then Read fetches either the whole file or just
 * its two ends and hands them to the header parsers as a Probe. A parser answers Short when it
 * needs bytes the Probe lacks, and Read then falls back to the whole file. A clip made from the
 * two ends holds no samples until LoadAudioData fetches them.
 */
#include "Platform/Audio/AudioClip.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Resources/ResourcePath.h"

#include <cstring>
#include <unordered_map>

namespace {

// Little-endian whatever the host's byte order: bytes 02 00 give 2.
uint32_t U16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// not fit a signed int. Bytes 44 AC 00 00 give 44100.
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
    // Built on first use, so a Load during static initialization still finds a constructed map.
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

} // namespace

// Logs and returns Parse::Failed, so a parser can report and leave in one statement. The label
// need not end in a null, hence the explicit length.
AudioClip::Parse AudioClip::Failed(std::string_view label, const char* what) {
    Log::Errorf("[Audio] \"%.*s\": %s", static_cast<int>(label.size()), label.data(), what);
    return Parse::Failed;
}

// What a header parse may see of a file: all of it, or its first and last bytes and its size.
struct AudioClip::Probe {
    const uint8_t* head = nullptr;
    size_t headSize = 0;
    const uint8_t* tail = nullptr;
    uint64_t tailAt = 0;
    size_t tailSize = 0;
    uint64_t size = 0;

    // With the whole file as head, every range inside the file can be read, so the parsers do not
    // return Short.
    static Probe Whole(const std::vector<uint8_t>& b) {
        return {b.data(), b.size(), nullptr, 0, 0, b.size()};
    }
    // Bytes [pos, pos + n), or nullptr when they were not read.
    [[nodiscard]] const uint8_t* At(uint64_t pos, size_t n) const {
        // A range must lie entirely in the head or entirely in the tail. With a 200000-byte file
        // and 65536 bytes from each end, the tail starts at 134464, so a read at 100000 gives
        // nullptr.
        if (pos + n <= headSize) return head + pos;
        if (tail && pos >= tailAt && pos + n <= tailAt + tailSize) return tail + (pos - tailAt);
        return nullptr;
    }
};

AudioClip::Parse AudioClip::ParseWav(std::string_view label, const Probe& b, AudioClip& out) {
    const uint8_t* riff = b.At(0, 12);
    if (b.size < 12 || !riff || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Failed(label, "not a RIFF/WAVE file");
    // 64-bit, so adding a chunk size close to 4 GiB cannot wrap. Each pass moves on by at least
    // the 8 header bytes, so the walk ends.
    uint64_t pos = 12;
    uint32_t byteRate = 0;
    bool haveFormat = false;
    while (pos + 8 <= b.size) {
        const uint8_t* chunk = b.At(pos, 8);
        if (!chunk) return Parse::Short;
        uint32_t size = U32(chunk + 4);
        uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Running past the file's real end is damage and fails; running past the bytes merely
            // read is Short, tested next.
            if (size < 16 || body + 16 > b.size) return Failed(label, "format chunk is too short");
            const uint8_t* format = b.At(body, 16);
            if (!format) return Parse::Short;
            out._channels = static_cast<int>(U16(format + 2));
            out._frequency = static_cast<int>(U32(format + 4));
            byteRate = U32(format + 8);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The length needs the byte rate, so the format chunk has to come first.
            if (!haveFormat) return Failed(label, "data chunk before the format chunk");
            if (byteRate == 0 || out._channels == 0 || out._frequency == 0)
                return Failed(label, "format chunk gives no byte rate, channels or sample rate");
            const uint64_t available = b.size - body;
            if (size > available) {
                // A cut-off file still plays what is there; say so once.
                Log::Warningf("[Audio] \"%.*s\": data chunk claims %u bytes, %llu present",
                              static_cast<int>(label.size()), label.data(), size,
                              static_cast<unsigned long long>(available));
                // From here size is what the file really holds, so the length matches what can be
                // played.
                size = static_cast<uint32_t>(available);
            }
            out._format = Format::Wav;
            // 88200 bytes at 176400 bytes per second last 0.5 seconds. The samples themselves are
            // not touched, so a data chunk running far past the head still parses.
            out._length = static_cast<float>(static_cast<double>(size) / byteRate);
            return Parse::Ok;
        }
        // Chunks are padded to even sizes.
        pos = body + size + (size & 1);
    }
    return Failed(label, haveFormat ? "no data chunk" : "no format chunk");
}

AudioClip::Parse AudioClip::ParseOgg(std::string_view label, const Probe& b, AudioClip& out) {
    const uint8_t* page = b.At(0, 27);
    if (b.size < 28 || !page || std::memcmp(page, "OggS", 4) != 0) return Failed(label, "not an Ogg file");
    // First packet: the codec's identification header, right after the segment table.
    size_t segments = page[26];
    // The table has one byte per segment: with a single segment the packet starts at byte 28.
    size_t at = 27 + segments;
    // A null packet has two causes: the file ends too early, which fails below as an unknown
    // codec, or the bytes were not read, which is Short.
    const uint8_t* packet = at + 16 <= b.size ? b.At(at, 16) : nullptr;
    if (at + 16 <= b.size && !packet) return Parse::Short;
    uint64_t preSkip = 0;
    uint64_t granuleRate = 0;
    if (packet && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
        out._format = Format::Vorbis;
        out._channels = packet[11];
        out._frequency = static_cast<int>(U32(packet + 12));
        granuleRate = static_cast<uint64_t>(out._frequency);
    } else if (packet && std::memcmp(packet, "OpusHead", 8) == 0) {
        out._format = Format::Opus;
        out._channels = packet[9];
        preSkip = U16(packet + 10);
        out._frequency = static_cast<int>(U32(packet + 12));
        granuleRate = 48000; // Opus granules always count 48 kHz samples
    } else {
        return Failed(label, "Ogg stream is neither Vorbis nor Opus");
    }
    if (granuleRate == 0 || out._channels == 0)
        return Failed(label, "identification header gives no rate or channels");
    // The last page's granule position is the stream's sample count. Pages whose granule is
    // -1 end no packet, so keep looking before them.
    for (uint64_t i = b.size - 27;; --i) {
        // The scan steps back one byte at a time from the last place a 27-byte page header fits.
        // The size check above keeps that start from going below zero, and i is unsigned, so the
        // loop leaves by its own test at 0.
        const uint8_t* p = b.At(i, 27);
        // When only the ends were read, the scan has left the tail without finding a usable page.
        if (!p) return Parse::Short;
        // The version byte must be 0 too, which rejects some chance matches of the four letters
        // inside packet data.
        if (std::memcmp(p, "OggS", 4) == 0 && p[4] == 0) {
            uint64_t granule = U64(p + 6);
            if (granule != ~uint64_t{0}) {
                // Clamped because the subtraction is unsigned: a granule below the pre-skip would
                // otherwise become an enormous length. For Opus, granule 96312 with pre-skip 312
                // leaves 96000 samples, or 2 seconds at 48000.
                uint64_t samples = granule > preSkip ? granule - preSkip : 0;
                out._length =
                    static_cast<float>(static_cast<double>(samples) / static_cast<double>(granuleRate));
                return Parse::Ok;
            }
        }
        if (i == 0) break;
    }
    return Failed(label, "no Ogg page with a granule position");
}

bool AudioClip::ParseWav(std::string_view label, const std::vector<uint8_t>& bytes, AudioClip& out) {
    return ParseWav(label, Probe::Whole(bytes), out) == Parse::Ok;
}

bool AudioClip::ParseOgg(std::string_view label, const std::vector<uint8_t>& bytes, AudioClip& out) {
    return ParseOgg(label, Probe::Whole(bytes), out) == Parse::Ok;
}

// Chosen by content, not by file extension. Anything that does not start with OggS goes to the WAV
// parser, so an unknown format is logged as not being RIFF/WAVE.
AudioClip::Parse AudioClip::ParseHeader(std::string_view label, const Probe& b, AudioClip& out) {
    const uint8_t* magic = b.At(0, 4);
    return b.size >= 4 && magic && std::memcmp(magic, "OggS", 4) == 0 ? ParseOgg(label, b, out)
                                                                      : ParseWav(label, b, out);
}

// "Sounds/hit" is named "hit"; a path without a slash is its own name.
void AudioClip::SetPath(std::string_view path) {
    _path = std::string(path);
    size_t slash = _path.rfind('/');
    _name = slash == std::string::npos ? _path : _path.substr(slash + 1);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view label, std::vector<uint8_t> bytes) {
    auto clip = std::make_shared<AudioClip>();
    // Parsed before the bytes are moved into the clip, since the Probe points into them.
    if (ParseHeader(label, Probe::Whole(bytes), *clip) != Parse::Ok) return nullptr;
    // The label becomes the path, and LoadAudioData reads from that path if the data is unloaded
    // later.
    clip->SetPath(label);
    clip->_data = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Read(std::string_view path) {
    const std::string file = ResourcePath::Resolve(path);
    if (file.empty()) return nullptr;
    std::vector<uint8_t> head, tail;
    uint64_t size = 0;
    if (!ResourceFiles::LoadFoundPart(file, path, 0, kProbeBytes, head, size)) return nullptr;
    // A small file is read whole, as before; a large one (music) only where its header and
    // last page sit, and its samples when a device that plays them first asks.
    if (size > 2 * kProbeBytes) {
        uint64_t tailSize = 0;
        if (!ResourceFiles::LoadFoundPart(file, path, size - kProbeBytes, kProbeBytes, tail, tailSize))
            return nullptr;
        // Both reads must report the same file size, or the two ends may belong to different
        // contents.
        if (tailSize == size) {
            auto clip = std::make_shared<AudioClip>();
            const Probe probe{head.data(), head.size(), tail.data(), size - kProbeBytes, tail.size(), size};
            const Parse parsed = ParseHeader(path, probe, *clip);
            if (parsed == Parse::Failed) return nullptr;
            if (parsed == Parse::Ok) {
                // Returned with empty data, so loaded() is false until LoadAudioData runs.
                clip->SetPath(path);
                return clip;
            }
        }
        // The header reaches past what was read, or the file changed under us: read it all.
    }
    // Files of up to 131072 bytes also arrive here. One of 40000 bytes is already complete in
    // head, while one of 100000 is read again in full.
    if (head.size() != size && !ResourceFiles::LoadFoundBytes(file, path, head)) return nullptr;
    return FromBytes(path, std::move(head));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::string key(path);
    // The key is the path exactly as given, so two spellings of one file make two clips.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    auto clip = Read(path);
    // Failures are not cached: the next Load of that path tries the file again.
    if (clip) Cache()[key] = clip;
    return clip;
}

// Clips still held elsewhere live on, but a later Load of the same path makes a separate clip.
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
    // clear() alone keeps the capacity; this asks for the memory back.
    _data.shrink_to_fit();
}

bool AudioClip::LoadAudioData() {
    if (loaded()) return true;
    if (_path.empty()) return false;
    // Read into a local first, so the clip takes the bytes only after a successful load.
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadBytes(_path, bytes)) return false;
    _data = std::move(bytes);
    return true;
}
