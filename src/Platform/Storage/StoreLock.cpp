// fcntl record locks on the store's lock file, one descriptor per file per process. The
// file itself stays; only the lock matters.
#include "Platform/Storage/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {
struct Held {
    int fd;
    int users;
    pid_t owner; // a forked child inherits the table but not the lock
};
// Lock files this process holds. Stores are bound and unbound on the main thread only.
std::map<std::string, Held>& HeldLocks() {
    static std::map<std::string, Held> held;
    return held;
}
} // namespace

bool StoreLock::Acquire(const std::string& lockPath, std::string& error) {
    Release();
    _holder = 0;
    if (auto it = HeldLocks().find(lockPath); it != HeldLocks().end()) {
        if (it->second.owner == ::getpid()) {
            ++it->second.users;
            _lockPath = lockPath;
            return true;
        }
        ::close(it->second.fd); // the parent's; closing it here leaves the parent's lock alone
        HeldLocks().erase(it);
    }
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open the lock \"" + lockPath + "\": " + std::strerror(errno);
        return false;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        const int err = errno;
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) _holder = probe.l_pid;
        ::close(fd);
        if (err == EACCES || err == EAGAIN)
            error = "the store is in use by another process" +
                    (_holder > 0 ? " (pid " + std::to_string(_holder) + ")" : std::string()) + ", lock \"" +
                    lockPath + "\"";
        else
            error = "cannot lock \"" + lockPath + "\": " + std::strerror(err);
        return false;
    }
    HeldLocks().emplace(lockPath, Held{fd, 1, ::getpid()});
    _lockPath = lockPath;
    return true;
}

void StoreLock::Release() {
    if (_lockPath.empty()) return;
    auto it = HeldLocks().find(_lockPath);
    if (it != HeldLocks().end() && it->second.owner == ::getpid() && --it->second.users == 0) {
        ::close(it->second.fd); // closing drops the lock
        HeldLocks().erase(it);
    }
    _lockPath.clear();
}
