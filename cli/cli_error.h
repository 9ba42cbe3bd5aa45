#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// Exit statuses scripts rely on.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1,  // the operation failed: I/O, an invalid file
    kExitUsage = 2,   // unknown command or option, a bad value, an unknown size
};

// An error that ends the command with a one-line message on stderr and the given status.
class CliError : public std::runtime_error {
  public:
    CliError(int status, const std::string& message)
        : std::runtime_error(message), m_status(status) {}
    int Status() const { return m_status; }

  private:
    int m_status;
};

inline CliError UsageError(const std::string& message) {
    return CliError(kExitUsage, message);
}
inline CliError Failure(const std::string& message) {
    return CliError(kExitFailed, message);
}

}  // namespace cli
