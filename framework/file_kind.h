#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace fw {

// An error number as a message reads it: "permission denied", "no space left on device".
std::string ErrorText(int error);
// The C library's own text for an error number ("No such file or directory"), safe to call
// from any thread, unlike strerror.
std::string SystemErrorText(int error);

// Opens a file for reading without ever blocking: a FIFO or a device is refused before anything
// waits on it, so that a hostile path cannot hang the program. Returns the descriptor (blocking
// again, close-on-exec) with its status in st, or -1 with the reason in error, such as
// "not a regular file but a FIFO", and errno set: 0 when the file is of the wrong kind. The
// reason does not name the file; the caller does.
int OpenRegularFile(const std::string& path, struct stat* st, std::string* error);

// Reads a whole regular file (opened as OpenRegularFile does) of at most maxBytes into bytes.
// On failure returns false with a one-line message that starts with the path.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* bytes,
                     std::string* error);

// What a file of this mode is, for messages: "a FIFO", "a device", "a folder".
std::string KindOf(mode_t mode);

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask();

}  // namespace fw
