#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourcePath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Plain open/fstat/read: no stdio buffer to allocate and fill, one read for the whole file.
bool ReadFile(const std::string& file, std::string_view path, auto& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Errorf("[Resources] cannot open \"%.*s\" (%s)", static_cast<int>(path.size()), path.data(),
                    file.c_str());
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > ResourceFiles::kMaxFileSize) {
        ::close(fd);
        Log::Errorf("[Resources] \"%.*s\" has an unreadable or too large size", static_cast<int>(path.size()),
                    path.data());
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != out.size()) {
        Log::Errorf("[Resources] short read of \"%.*s\"", static_cast<int>(path.size()), path.data());
        out.clear();
        return false;
    }
    return true;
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

bool ResourceFiles::LoadText(std::string_view path, std::string& out, std::string_view hint) {
    out.clear();
    std::string file = ResourcePath::Resolve(path, hint);
    return !file.empty() && ReadFile(file, path, out);
}

bool ResourceFiles::Exists(std::string_view path, std::string_view hint) {
    return ResourcePath::IsValid(path) && !ResourcePath::Find(path, hint).empty();
}
