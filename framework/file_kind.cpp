#include "framework/file_kind.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fw {

namespace {

// Read before main, while the process has one thread, for systems without /proc: changing the
// mask to read it later would race with threads creating files.
mode_t ReadUmaskAtStart() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

const mode_t g_startUmask = ReadUmaskAtStart();

}  // namespace

std::string SystemErrorText(int error) {
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not live in the buffer.
    return ::strerror_r(error, buffer, sizeof buffer);
}

std::string ErrorText(int error) {
    std::string text = SystemErrorText(error);
    if (!text.empty() && std::isupper(static_cast<unsigned char>(text[0])) &&
        (text.size() < 2 || !std::isupper(static_cast<unsigned char>(text[1])))) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

std::string KindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "of an unknown kind";
}

int OpenRegularFile(const std::string& path, struct stat* st, std::string* error) {
    *st = {};
    const auto fail = [error](int number, const std::string& text) {
        *error = text;
        errno = number;
        return -1;
    };
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        const int number = errno;
        return fail(number, ErrorText(number));
    }
    if (!S_ISREG(before.st_mode)) {
        return fail(0, "not a regular file but " + KindOf(before.st_mode));
    }
    // The file may have been replaced since the stat: O_NONBLOCK keeps a FIFO put there from
    // blocking the open, and fstat checks what was really opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int number = errno;
        return fail(number, ErrorText(number));
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        const int number = S_ISREG(st->st_mode) ? errno : 0;
        const std::string text =
            number != 0 ? ErrorText(number) : "not a regular file but " + KindOf(st->st_mode);
        ::close(fd);
        return fail(number, text);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int number = errno;
        ::close(fd);
        return fail(number, ErrorText(number));
    }
    return fd;
}

mode_t CurrentUmask() {
    // Linux shows the mask in the process status since 4.7.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return static_cast<mode_t>(mask & 0777);
        }
    }
    return g_startUmask;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                     std::string* error) {
    struct stat st {};
    std::string reason;
    const int fd = OpenRegularFile(path, &st, &reason);
    if (fd < 0) {
        *error =
            path + ": " +
            (errno != 0 ? std::string("cannot open the file: ") + SystemErrorText(errno) : reason);
        return false;
    }
    bytes->clear();
    // Read into room for the whole file at once: growing by doubling would copy it over and over
    // and hold up to twice its size.
    if (st.st_size > 0) {
        bytes->reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            *error = path + ": cannot read the file: " + SystemErrorText(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes->append(chunk, static_cast<std::size_t>(got));
        if (bytes->size() > maxBytes) {
            *error = path + ": the file is larger than " + std::to_string(maxBytes >> 20) + " MB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace fw
