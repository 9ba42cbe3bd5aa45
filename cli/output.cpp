/*
 * Delivers finished bytes to stdout or a file and turns a failed write into a Failure.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli_error.h"
#include "framework/atomic_file.h"
#include "framework/file_kind.h"

namespace cli {

void WriteOutput(const std::string& path, const std::string& bytes) {
    if (path.empty() || path == "-") {
        // Cleared so that an older error is not reported; EIO stands in if none is set.
        errno = 0;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        // Buffered bytes may fail only when flushed, for example on a full disk.
        if (!written || std::fflush(stdout) != 0) {
            throw Failure(std::string("cannot write to standard output: ") +
                          fw::SystemErrorText(errno != 0 ? errno : EIO));
        }
        return;
    }
    std::string error;
    if (!fw::WriteFileAtomically(path, bytes.data(), bytes.size(), &error)) {
        throw Failure(error);
    }
}

}  // namespace cli
