/*
 * Builds a PNG in memory and saves it. Write checks the buffer against the size, has Encode
 * produce the bytes, then puts them on disk. Encode writes the signature and three chunks through
 * Chunk, with all pixel rows in one IDAT chunk as an uncompressed zlib stream. Encode checks
 * nothing itself, so a direct caller must pass a full rgba buffer.
 */
#include "Platform/Render/PngWriter.h"

#include "Platform/Core/Crc32.h"
#include "Platform/Core/Log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the body alone, while the CRC covers type and body; start is therefore taken
// after the length is written.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, PngWriter::Crc32(out.data() + start, out.size() - start));
}

} // namespace

uint32_t PngWriter::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    return ::Crc32(data, size, crc);
}

std::vector<uint8_t> PngWriter::Encode(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);

    // Raw scanlines, each led by filter type 0.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto begin = rgba.begin() + static_cast<long>(row * static_cast<size_t>(y));
        raw.insert(raw.end(), begin, begin + static_cast<long>(row));
    }

    // zlib stream of stored blocks (at most 65535 bytes each), then Adler-32 of the raw data.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so even empty input gets a final block. 70000 raw bytes make a
    // block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // A stored block repeats its length as the ones' complement, both low byte first, unlike
        // the big-endian Put32 fields.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Errorf("[Render] screenshot \"%s\": %dx%d does not match %zu bytes of pixels", file.c_str(),
                    width, height, rgba.size());
        return false;
    }
    std::vector<uint8_t> png = Encode(width, height, rgba);
    // Never through a link: a planted link would make the screenshot overwrite its target.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("[Render] screenshot \"%s\" could not be written: %s", file.c_str(),
                    errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return false;
    }
    FILE* f = ::fdopen(fd, "wb");
    // Once fdopen succeeds the stream owns fd and fclose closes it; on failure it must be closed
    // here.
    if (f == nullptr) ::close(fd);
    bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose stands first in the test so the file is closed even after a short write, and its
    // result counts because buffered bytes may fail only then.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) Log::Errorf("[Render] screenshot \"%s\" could not be written", file.c_str());
    return ok;
}
