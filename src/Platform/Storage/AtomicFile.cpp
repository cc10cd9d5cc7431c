// Crash-safe file replacement (temp file, fsync, rename, fsync of the folder) and the
// set-aside of damaged files. Failures are logged with the file name and errno text.
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of `path`, into a buffer of the caller's (saves run on the frame loop).
const char* ParentOf(const std::string& path, char (&buffer)[PATH_MAX]) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    if (slash >= sizeof buffer) return nullptr;
    path.copy(buffer, slash);
    buffer[slash] = '\0';
    return buffer;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

bool AtomicFile::Replace(const std::string& path, const std::string& tempPath, const uint8_t* data,
                         size_t size) {
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("[Storage] cannot create \"%s\": %s", tempPath.c_str(), std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename makes it the live file, or a power cut
    // could leave a renamed but empty file.
    if (!WriteAll(fd, data, size) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        Log::Errorf("[Storage] cannot write \"%s\": %s", tempPath.c_str(), std::strerror(err));
        return false;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        Log::Errorf("[Storage] cannot write \"%s\": %s", tempPath.c_str(), std::strerror(err));
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        Log::Errorf("[Storage] cannot replace \"%s\": %s", path.c_str(), std::strerror(err));
        return false;
    }
    // The rename itself lives in the folder; sync it so the new name survives a power cut.
    char buffer[PATH_MAX];
    const char* folder = ParentOf(path, buffer);
    const int dfd = folder ? ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd < 0 || ::fsync(dfd) != 0) {
        // The file is already replaced; only durability against power loss is in doubt.
        Log::Warningf("[Storage] cannot sync the folder of \"%s\": %s", path.c_str(), std::strerror(errno));
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}

bool AtomicFile::ReadAll(const std::string& path, std::vector<uint8_t>& out, int& errnoOut) {
    out.clear();
    errnoOut = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errnoOut = errno;
        return false;
    }
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            errnoOut = errno;
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}

std::string AtomicFile::SetAside(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    for (int n = 2; Exists(target); ++n)
        target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log::Errorf("[Storage] cannot set \"%s\" aside: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    return target;
}

bool AtomicFile::EnsureDirectory(const std::string& directory) {
    // Nearly always there already: one stat, no path objects.
    struct stat st {};
    if (::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        Log::Errorf("[Storage] cannot create folder \"%s\": %s", directory.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}
