#include "framework/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fw {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Permissions a plainly created file would get, since mkstemp makes it private.
mode_t DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a symbolic link points to, so that the rename replaces that file and keeps the link;
// the path itself when it is no link or its file cannot be found.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return path;
    }
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace

AtomicFile::~AtomicFile() {
    Abort();
}

bool AtomicFile::Fail(const std::string& what) {
    m_error = what + ": " + std::strerror(errno);
    Abort();
    return false;
}

bool AtomicFile::Open(const std::string& target) {
    Abort();
    m_error.clear();
    m_target = ResolveLink(target);
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail("cannot write " + target);
    }
    std::string pattern = FolderOf(m_target) + "/.quentorix-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Fail("cannot create a file in " + FolderOf(m_target));
    }
    m_temp = name.data();
    // A file that is replaced keeps its permissions; a new one gets what the umask allows.
    ::fchmod(fd, exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : DefaultMode());
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        ::close(fd);
        return Fail("cannot open " + m_temp);
    }
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (m_file == nullptr) {
        return false;
    }
    if (size != 0 && std::fwrite(data, 1, size, m_file) != size) {
        return Fail("cannot write " + m_target);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (m_file == nullptr) {
        return false;
    }
    std::FILE* file = m_file;
    m_file = nullptr;
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        return Fail("cannot write " + m_target);
    }
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        return Fail("cannot replace " + m_target);
    }
    m_temp.clear();
    return true;
}

void AtomicFile::Abort() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        std::remove(m_temp.c_str());
        m_temp.clear();
    }
}

bool WriteFileAtomically(const std::string& target, const void* data, std::size_t size,
                         std::string* error) {
    AtomicFile file;
    const bool ok = file.Open(target) && file.Write(data, size) && file.Commit();
    if (!ok && error != nullptr) {
        *error = file.Error();
    }
    return ok;
}

}  // namespace fw
