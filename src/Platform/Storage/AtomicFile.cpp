// Crash-safe file replacement (temp file, fsync, link of the old generation, rename, fsync of
// the folder), bounded reads and the set-aside of damaged files. Errors are returned as text
// naming the file and the errno reason.
#include "Platform/Storage/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of `path`, into a buffer of the caller's.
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

void Say(std::string& error, const char* what, const std::string& path, int err) {
    error = std::string(what) + " \"" + path + "\": " + std::strerror(err);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Keeps `path` as `previousPath` (a second name for the same bytes), atomically: the link
// goes to a temporary name first, then is renamed over the old previous generation.
void KeepPrevious(const std::string& path, const std::string& previousPath, std::string& warning) {
    const std::string linkPath = previousPath + ".tmp";
    ::unlink(linkPath.c_str());
#ifdef __EMSCRIPTEN__
    // The browser's in-memory file system has no hard links: the old bytes are copied.
    std::vector<uint8_t> old;
    std::string why;
    const AtomicFile::ReadResult read = AtomicFile::ReadAll(path, size_t{1} << 30, old, why);
    if (read != AtomicFile::ReadResult::Ok) {
        if (read != AtomicFile::ReadResult::Missing)
            warning = "cannot keep the previous generation of \"" + path + "\": " + why;
        return;
    }
    const int fd = ::open(linkPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool copied = fd >= 0 && WriteAll(fd, old.data(), old.size());
    if (fd >= 0) ::close(fd);
    if (!copied) {
        Say(warning, "cannot keep the previous generation of", path, errno);
        ::unlink(linkPath.c_str());
        return;
    }
#else
    if (::link(path.c_str(), linkPath.c_str()) != 0) {
        if (errno != ENOENT) Say(warning, "cannot keep the previous generation of", path, errno);
        return;
    }
#endif
    if (::rename(linkPath.c_str(), previousPath.c_str()) != 0) {
        Say(warning, "cannot keep the previous generation as", previousPath, errno);
        ::unlink(linkPath.c_str());
    }
}

} // namespace

bool AtomicFile::Replace(const std::string& path, const std::string& tempPath,
                         const std::string& previousPath, const uint8_t* data, size_t size,
                         std::string& error) {
    error.clear();
    // A fresh file every time: whatever sits under the temporary name (a stale file, a link
    // planted there) is removed, never written through.
    ::unlink(tempPath.c_str());
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Say(error, "cannot create", tempPath, errno);
        return false;
    }
    // The data must be on disk before the rename makes it the live file, or a power cut
    // could leave a renamed but empty file.
    if (!WriteAll(fd, data, size) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        Say(error, "cannot write", tempPath, err);
        return false;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        Say(error, "cannot write", tempPath, err);
        return false;
    }
    // A crash from here on leaves the previous generation equal to the current one or to
    // the one before it; both are whole.
    if (!previousPath.empty()) KeepPrevious(path, previousPath, error);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        Say(error, "cannot replace", path, err);
        return false;
    }
    // The renames live in the folder; sync it so the new names survive a power cut.
    char buffer[PATH_MAX];
    const char* folder = ParentOf(path, buffer);
    const int dfd = folder ? ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd < 0 || ::fsync(dfd) != 0) {
        // The file is already replaced; only durability against power loss is in doubt.
        if (error.empty()) Say(error, "cannot sync the folder of", path, errno);
    }
    if (dfd >= 0) ::close(dfd);
    return true;
}

AtomicFile::ReadResult AtomicFile::ReadAll(const std::string& path, size_t maxBytes,
                                           std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    error.clear();
    // Look before opening: opening a FIFO for reading would wait for a writer, and reading a
    // device such as /dev/zero never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        Say(error, "cannot read", path, errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "\"" + path + "\" is " + KindOf(st.st_mode) + ", not a regular file";
        return ReadResult::NotRegular;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        Say(error, "cannot read", path, errno);
        return ReadResult::Failed;
    }
    // The name may have been swapped between the look and the open; check what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "\"" + path + "\" is " + KindOf(st.st_mode) + ", not a regular file";
        return ReadResult::NotRegular;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        error = "\"" + path + "\" is " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return ReadResult::TooLarge;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Say(error, "cannot read", path, errno);
            ::close(fd);
            out.clear();
            return ReadResult::Failed;
        }
        if (n == 0) break;
        // A file that grows while it is read is still held to the cap.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            error = "\"" + path + "\" grew past the " + std::to_string(maxBytes) + " bytes allowed";
            return ReadResult::TooLarge;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return ReadResult::Ok;
}

std::string AtomicFile::SetAside(const std::string& path, std::string& error) {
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
        Say(error, "cannot set aside", path, errno);
        return {};
    }
    return target;
}

bool AtomicFile::EnsureDirectory(const std::string& directory, std::string& error) {
    // Nearly always there already: one stat, no path objects.
    struct stat st {};
    if (::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        error = "cannot create folder \"" + directory + "\": " + ec.message();
        return false;
    }
    return true;
}
