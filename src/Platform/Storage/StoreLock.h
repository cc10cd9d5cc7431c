// One process per store folder: an advisory write lock on "<folder>/store.kv.lock", held
// while a store is bound to the folder and dropped by the kernel when the process ends, so a
// killed game never leaves a stale lock behind. POSIX record locks belong to the process and
// closing any descriptor of the file drops them, so stores in one process (tests) share one
// descriptor per lock file, counted, and never refuse each other.
#pragma once

#include <string>
#include <sys/types.h>

class StoreLock {
public:
    StoreLock() = default;
    StoreLock(const StoreLock&) = delete; // owns a file descriptor
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() { Release(); }

    // Takes the lock on `lockPath`. False when another process holds it (holderPid() says
    // which, when the system tells) or the file cannot be opened; `error` says so.
    [[nodiscard]] bool Acquire(const std::string& lockPath, std::string& error);
    void Release();
    [[nodiscard]] bool held() const { return !_lockPath.empty(); }
    [[nodiscard]] pid_t holderPid() const { return _holder; }

private:
    std::string _lockPath; // non-empty while held
    pid_t _holder = 0;
};
