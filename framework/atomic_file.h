#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace fw {

// Writes a file so that a failure never leaves a partial one: the bytes go to a temporary file
// in the target's folder, which replaces the target only on Commit. Destroying an uncommitted
// file removes the temporary file and leaves an existing target untouched.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false (with Error() set) when the folder is not writable.
    bool Open(const std::string& target);
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target.
    bool Commit();
    // Removes the temporary file; the target stays as it was.
    void Abort();

    const std::string& Error() const { return m_error; }
    bool IsOpen() const { return m_file != nullptr; }

  private:
    bool Fail(const std::string& what);

    std::FILE* m_file = nullptr;
    std::string m_target;
    std::string m_temp;
    std::string m_error;
};

// Writes a whole file atomically; returns false with the reason in error.
bool WriteFileAtomically(const std::string& target, const void* data, std::size_t size,
                         std::string* error);

}  // namespace fw
