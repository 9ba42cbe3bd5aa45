#include "framework/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/file_kind.h"

namespace fw {

namespace {

// The temporary file of the write in progress, for a signal handler: fixed storage, since a
// handler may neither allocate nor lock.
char g_pendingTemp[PATH_MAX];
volatile std::sig_atomic_t g_pendingSet = 0;

void RegisterPending(const std::string& path) {
    if (path.size() >= sizeof g_pendingTemp) {
        return;
    }
    g_pendingSet = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(g_pendingTemp, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_pendingSet = 1;
}

void UnregisterPending(const std::string& path) {
    if (g_pendingSet != 0 && path == g_pendingTemp) {
        g_pendingSet = 0;
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path that symbolic links finally name, whether that file exists or not, so that the
// rename replaces that file and keeps the links; false with errno ELOOP for a loop.
bool FollowLinks(const std::string& path, std::string* result) {
    std::string current = path;
    // The kernel's own limit for a path's links.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *result = current;
            return true;
        }
        char text[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), text, sizeof text);
        if (length < 0) {
            return false;
        }
        if (static_cast<std::size_t>(length) >= sizeof text) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string link(text, static_cast<std::size_t>(length));
        if (!link.empty() && link[0] == '/') {
            current = link;
        } else {
            current = FolderOf(current);
            current += '/';
            current += link;
        }
    }
    errno = ELOOP;
    return false;
}

// Gives the new file the owner and group of the one it replaces where the process may (as
// root); an ordinary user cannot give a file away, and keeps at least the group when a member.
bool KeepOwner(int fd, const struct stat& st) {
    if (st.st_uid == ::geteuid() && st.st_gid == ::getegid()) {
        return true;
    }
    if (::fchown(fd, st.st_uid, st.st_gid) == 0) {
        return true;
    }
    if (errno != EPERM || ::geteuid() == 0) {
        return false;
    }
    if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0 && errno != EPERM) {
        return false;
    }
    return true;
}

constexpr char kTempPrefix[] = ".quentorix-";

// The process id in a temporary file's name ".quentorix-PID-XXXXXX", or 0 when the name is not
// of that pattern.
pid_t TempOwner(const char* name) {
    const std::size_t prefix = sizeof kTempPrefix - 1;
    if (std::strncmp(name, kTempPrefix, prefix) != 0) {
        return 0;
    }
    const char* p = name + prefix;
    long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits) {
        pid = pid * 10 + (*p - '0');
    }
    if (digits == 0 || *p != '-' || std::strlen(p + 1) != 6 || pid <= 0 || pid > INT_MAX) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files that killed writers left in the folder: only names of our
// pattern, owned by this user, whose process is gone and whose file no one holds locked (a
// writer keeps its file locked while it lives, which also covers a process id seen from
// another pid namespace or reused since).
void RemoveLeftovers(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return;
    }
    const int dirFd = ::dirfd(dir.get());
    while (const struct dirent* entry = ::readdir(dir.get())) {  // NOLINT(concurrency-mt-unsafe)
        const pid_t pid = TempOwner(entry->d_name);
        if (pid == 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) {
            continue;
        }
        const int fd =
            ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::close(fd);
    }
}

// Whether a plain write to an existing file would be refused. Root may write any file, but a
// file without a single write bit was made read-only on purpose: replacing it would undo that
// silently, so it is refused for root too.
bool RefusesWrite(const std::string& path, const struct stat& st, std::string* reason) {
    if ((st.st_mode & 0222) == 0) {
        *reason = "permission denied (the file is read-only)";
        return true;
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        *reason = ErrorText(EACCES);
        return true;
    }
    return false;
}

}  // namespace

void RemovePendingTemporaryFile() noexcept {
    if (g_pendingSet != 0) {
        ::unlink(g_pendingTemp);
        g_pendingSet = 0;
    }
}

AtomicFile::~AtomicFile() {
    Abort();
}

bool AtomicFile::Fail(const std::string& what) {
    return FailWith(what, ErrorText(errno));
}

bool AtomicFile::FailWith(const std::string& what, const std::string& reason) {
    m_reason = reason;
    m_error = what + ": " + reason;
    Abort();
    return false;
}

bool AtomicFile::Open(const std::string& target) {
    Abort();
    m_error.clear();
    m_reason.clear();
    m_direct = false;
    if (!FollowLinks(target, &m_target)) {
        m_target = target;
        return Fail("cannot write " + target);
    }
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return Fail("cannot write " + target);
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // Never waits on a FIFO that no one reads; once open, writes block as usual.
        const int fd =
            ::open(m_target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENXIO && S_ISFIFO(st.st_mode)) {
                return FailWith("cannot write " + target, "no process is reading the FIFO");
            }
            return Fail("cannot write " + target);
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return Fail("cannot write " + target);
        }
        m_file = ::fdopen(fd, "wb");
        if (m_file == nullptr) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return Fail("cannot write " + target);
        }
        m_direct = true;
        return true;
    }
    std::string reason;
    if (exists && RefusesWrite(m_target, st, &reason)) {
        return FailWith("cannot write " + target, reason);
    }
    const std::string folder = FolderOf(m_target);
    RemoveLeftovers(folder);
    std::string pattern = folder + "/" + kTempPrefix + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return Fail("cannot create a file in " + folder);
    }
    m_temp = name.data();
    RegisterPending(m_temp);
    // Held until the descriptor closes, also when the process is killed: tells the next
    // writer's clean-up that this file is still being written.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // A file that is replaced keeps its permission bits, but never set-user-id, set-group-id
    // or sticky: a copy must not gain what a system file was given. A new one gets what the
    // umask allows.
    const mode_t mode = exists ? (st.st_mode & 0777) : (0666 & ~CurrentUmask());
    if ((exists && !KeepOwner(fd, st)) || ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return Fail("cannot set the permissions of " + m_temp);
    }
    m_file = ::fdopen(fd, "wb");
    if (m_file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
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
    int error = 0;
    // Only a regular file is synced: a FIFO or a device has nothing to make durable.
    if (std::fflush(file) != 0 || (!m_direct && ::fsync(::fileno(file)) != 0)) {
        error = errno;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        errno = error;
        return Fail("cannot write " + m_target);
    }
    if (m_direct) {
        return true;
    }
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        return Fail("cannot replace " + m_target);
    }
    UnregisterPending(m_temp);
    m_temp.clear();
    // The rename lives in the folder: until the folder is on disk, a power loss may undo it.
    const std::string folder = FolderOf(m_target);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Some file systems cannot sync a folder (EINVAL); only a real write error counts.
        const bool failed = ::fsync(dir) != 0 && errno == EIO;
        ::close(dir);
        if (failed) {
            errno = EIO;
            return Fail("cannot write the folder " + folder);
        }
    }
    return true;
}

void AtomicFile::Abort() {
    if (m_file != nullptr) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        UnregisterPending(m_temp);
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
