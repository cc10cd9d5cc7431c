/*
 * Reads resource files whole or in part into a caller's buffer through plain file descriptors.
 * LoadBytes and LoadText first resolve the resource path to a file, while the LoadFound calls take
 * a file already located and use the path only in messages. Both ways then open the file, check
 * its size, size the buffer to fit and fill it with ReadAt. The buffer is emptied at the start and
 * again after a failed read, so a caller does not see partial data.
 */
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourcePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int OpenFile(const std::string& file, std::string_view path) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Log::Errorf("[Resources] cannot open \"%.*s\" (%s)", static_cast<int>(path.size()), path.data(),
                    file.c_str());
    return fd;
}

// The open file's size, or -1 (logged) when it cannot be told or is too large.
long long FileSize(int fd, std::string_view path) {
    struct stat st {};
    // An empty file passes with size 0, and a file of exactly kMaxFileSize is still accepted.
    // Checking here, before a buffer is sized, keeps a huge file from causing a huge allocation.
    if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > ResourceFiles::kMaxFileSize) {
        Log::Errorf("[Resources] \"%.*s\" has an unreadable or too large size", static_cast<int>(path.size()),
                    path.data());
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

// Fills `size` bytes at `out` from `offset`; false (logged) on a short read.
bool ReadAt(int fd, std::string_view path, uint64_t offset, void* out, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n =
            ::pread(fd, static_cast<char*>(out) + got, size - got, static_cast<off_t>(offset + got));
        // A signal may interrupt the call before any byte arrives, which is no failure, so it is
        // tried again. A return of 0 means the file ended early, for instance because it shrank
        // after its size was taken.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got == size) return true;
    Log::Errorf("[Resources] short read of \"%.*s\"", static_cast<int>(path.size()), path.data());
    return false;
}

// Plain open/fstat/read: no stdio buffer to allocate and fill, one read for the whole file.
bool ReadFile(const std::string& file, std::string_view path, auto& out) {
    const int fd = OpenFile(file, path);
    if (fd < 0) return false;
    const long long size = FileSize(fd, path);
    if (size < 0) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    const bool ok = ReadAt(fd, path, 0, out.data(), out.size());
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}
} // namespace

bool ResourceFiles::LoadBytes(std::string_view path, std::vector<uint8_t>& out, std::string_view hint) {
    out.clear();
    std::string file = ResourcePath::Resolve(path, hint);
    return !file.empty() && ReadFile(file, path, out);
}

bool ResourceFiles::LoadFoundBytes(const std::string& file, std::string_view path,
                                   std::vector<uint8_t>& out) {
    out.clear();
    return ReadFile(file, path, out);
}

bool ResourceFiles::LoadFoundPart(const std::string& file, std::string_view path, uint64_t offset,
                                  size_t count, std::vector<uint8_t>& out, uint64_t& fileSize) {
    out.clear();
    fileSize = 0;
    const int fd = OpenFile(file, path);
    if (fd < 0) return false;
    const long long size = FileSize(fd, path);
    bool ok = size >= 0;
    if (ok) {
        fileSize = static_cast<uint64_t>(size);
        // Cuts the request at the end of the file: with 100 bytes, offset 90 and count 50, `end`
        // is 100 and 10 bytes are read. An offset of 120 gives an empty buffer and still succeeds,
        // with `fileSize` set.
        const uint64_t end = std::min<uint64_t>(fileSize, offset + count);
        out.resize(end > offset ? static_cast<size_t>(end - offset) : 0);
        ok = ReadAt(fd, path, offset, out.data(), out.size());
        if (!ok) out.clear();
    }
    ::close(fd);
    return ok;
}

bool ResourceFiles::LoadText(std::string_view path, std::string& out, std::string_view hint) {
    out.clear();
    std::string file = ResourcePath::Resolve(path, hint);
    return !file.empty() && ReadFile(file, path, out);
}

bool ResourceFiles::Exists(std::string_view path, std::string_view hint) {
    // IsValid is asked first because Find logs an error for a malformed path; this way the
    // question stays silent.
    return ResourcePath::IsValid(path) && !ResourcePath::Find(path, hint).empty();
}
