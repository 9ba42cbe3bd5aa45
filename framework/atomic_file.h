#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fw {

// Writes a file so that a failure never leaves a partial one: the bytes go to a temporary file
// in the target's folder, which replaces the target only on Commit. Destroying an uncommitted
// file removes the temporary file and leaves an existing target untouched.
//
// A target that is a FIFO, a device or the like is written in place, as shell redirection
// does: replacing it by a regular file would destroy it. A FIFO that no process reads is
// refused at once instead of waited on. A symbolic link is followed to the file it names,
// which is created when missing; a link loop is refused. An existing file the user may not
// write, or one without any write permission bit (even for root), is refused and kept.
//
// The temporary file is named ".quentorix-PID-XXXXXX" after the writing process; each Open
// first removes such files in the folder whose process is gone (a killed writer's), never
// one that a live writer holds.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false (with Error() set) when the folder is not writable.
    bool Open(const std::string& target);
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target, then makes the rename itself durable.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();

    // What failed and why, e.g. "cannot write /dev/full: no space left on device".
    const std::string& Error() const { return m_error; }
    // Only the reason, e.g. "no space left on device".
    const std::string& Reason() const { return m_reason; }
    bool IsOpen() const { return m_file != nullptr; }

  private:
    bool Fail(const std::string& what);
    bool FailWith(const std::string& what, const std::string& reason);

    std::FILE* m_file = nullptr;
    bool m_direct = false;  // writing the target itself: a FIFO or a device
    std::string m_target;
    std::string m_temp;
    std::string m_error;
    std::string m_reason;
};

// Writes a whole file atomically; returns false with the reason in error.
bool WriteFileAtomically(const std::string& target, const void* data, std::size_t size,
                         std::string* error);

// Removes the temporary file of the write in progress, if there is one. Async-signal-safe, for
// a handler of SIGINT or SIGTERM that ends the process.
void RemovePendingTemporaryFile() noexcept;

}  // namespace fw
