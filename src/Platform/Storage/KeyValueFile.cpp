// Encoding and decoding of the key/value store file. Layout, little-endian throughout:
//   "SRKV"  u16 version  u32 entry count  entries...  u32 CRC-32 of all bytes before it
//   entry:  u8 tag  varint key length  key bytes  value (i32 | f32 bits | varint length + text)
#include "Platform/Storage/KeyValueFile.h"

#include "Platform/Core/Crc32.h"

#include <array>
#include <cstring>

namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutVarint(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

void PutRaw(std::vector<uint8_t>& out, const void* data, size_t size) {
    if (size == 0) return;
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}

void PutBytes(std::vector<uint8_t>& out, std::string_view s) {
    PutVarint(out, static_cast<uint32_t>(s.size()));
    PutRaw(out, s.data(), s.size());
}

// Bounds-checked reader over the entry section; every failure records the offset.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, size_t pos) : _data(data), _size(size), _pos(pos) {}

    [[nodiscard]] size_t pos() const { return _pos; }
    [[nodiscard]] bool AtEnd() const { return _pos == _size; }

    bool U8(uint8_t& v) {
        if (_size - _pos < 1) return false;
        v = _data[_pos++];
        return true;
    }
    bool U32(uint32_t& v) {
        if (_size - _pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(_data[_pos + i]) << (8 * i);
        _pos += 4;
        return true;
    }
    // At most five bytes; anything longer cannot have come from a 32-bit length.
    bool Varint(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b;
            if (!U8(b)) return false;
            if (i == 4 && b > 0x0F) return false;
            v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Text(std::string& s) {
        uint32_t n;
        if (!Varint(n) || _size - _pos < n) return false;
        s.assign(reinterpret_cast<const char*>(_data + _pos), n);
        _pos += n;
        return true;
    }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _pos;
};

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool Fail(std::string& error, KeyValueMap& out, size_t offset, std::string_view what) {
    out.clear();
    error = std::string(what) + " at byte " + std::to_string(offset);
    return false;
}

} // namespace

uint32_t KeyValueFile::Crc32(const uint8_t* data, size_t size) {
    return ::Crc32(data, size);
}

void KeyValueFile::Encode(const KeyValueMap& entries, std::vector<uint8_t>& out) {
    out.clear();
    PutRaw(out, kMagic, sizeof kMagic);
    PutU16(out, kVersion);
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out.push_back(kTagInt);
            PutBytes(out, key);
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (const auto* f = std::get_if<float>(&value)) {
            out.push_back(kTagFloat);
            PutBytes(out, key);
            uint32_t bits;
            std::memcpy(&bits, f, sizeof bits); // exact bits, NaN payloads included
            PutU32(out, bits);
        } else {
            out.push_back(kTagText);
            PutBytes(out, key);
            PutBytes(out, std::get<std::string>(value));
        }
    }
    PutU32(out, Crc32(out.data(), out.size()));
}

namespace {

// Reads `count` entries from `r` into `out`; on the first bad one returns false with its
// offset and reason, keeping what was read before it.
bool ReadEntries(Reader& r, uint32_t count, KeyValueMap& out, size_t& failAt, std::string& why) {
    for (uint32_t n = 0; n < count; ++n) {
        const size_t at = r.pos();
        failAt = at;
        uint8_t tag;
        std::string key;
        if (!r.U8(tag) || !r.Text(key)) {
            why = "truncated entry";
            return false;
        }
        KeyValueEntry value;
        uint32_t word;
        switch (tag) {
        case KeyValueFile::kTagInt:
            if (!r.U32(word)) {
                why = "truncated entry";
                return false;
            }
            value = static_cast<int32_t>(word);
            break;
        case KeyValueFile::kTagFloat: {
            if (!r.U32(word)) {
                why = "truncated entry";
                return false;
            }
            float f;
            std::memcpy(&f, &word, sizeof f);
            value = f;
            break;
        }
        case KeyValueFile::kTagText: {
            std::string text;
            if (!r.Text(text)) {
                why = "truncated entry";
                return false;
            }
            value = std::move(text);
            break;
        }
        default:
            why = "unknown entry type " + std::to_string(tag);
            return false;
        }
        if (!out.emplace(std::move(key), std::move(value)).second) {
            why = "duplicate key";
            return false;
        }
    }
    failAt = r.pos();
    return true;
}

} // namespace

bool KeyValueFile::Decode(const uint8_t* data, size_t size, KeyValueMap& out, std::string& error) {
    out.clear();
    if (size < sizeof kMagic || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return Fail(error, out, 0, size < sizeof kMagic ? "truncated header" : "wrong magic");
    if (size < kHeaderSize + kTrailerSize) return Fail(error, out, size, "truncated header");
    const uint16_t version = static_cast<uint16_t>(data[4] | data[5] << 8);
    if (version != kVersion) return Fail(error, out, 4, "unsupported version " + std::to_string(version));

    const size_t body = size - kTrailerSize;
    if (Crc32(data, body) != ReadU32(data + body)) return Fail(error, out, body, "checksum mismatch");

    Reader r(data, body, kHeaderSize);
    size_t at = 0;
    std::string why;
    if (!ReadEntries(r, ReadU32(data + 6), out, at, why)) return Fail(error, out, at, why);
    if (!r.AtEnd()) return Fail(error, out, r.pos(), "bytes after the last entry");
    return true;
}

size_t KeyValueFile::Salvage(const uint8_t* data, size_t size, KeyValueMap& out) {
    out.clear();
    // Only our own layout can be walked: the magic and the version must be right.
    if (size < kHeaderSize || std::memcmp(data, kMagic, sizeof kMagic) != 0) return 0;
    if (static_cast<uint16_t>(data[4] | data[5] << 8) != kVersion) return 0;
    // Without a trusted checksum the trailer may or may not be there: walk the whole
    // image and stop at the first entry that does not read.
    Reader r(data, size, kHeaderSize);
    size_t at = 0;
    std::string why;
    (void)ReadEntries(r, ReadU32(data + 6), out, at, why);
    return out.size();
}
