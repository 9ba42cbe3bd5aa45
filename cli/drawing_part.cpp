/*
 * Looks up drawing functions in the registry and starts the separate drawing program in place of
 * the current process.
 */
#include "cli/drawing_part.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/cli_error.h"

namespace cli {

// The result points into the registry's static array; its render function is null in the tool.
const DrawingReportFormat* FindDrawingReportFormat(const std::string& name) {
    for (const DrawingReportFormat& format : DrawingReportFormats()) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

int RunDrawingCommand(const char* name, const Args& args) {
    for (const DrawingCommand& command : DrawingCommands()) {
        // An entry with a null function is passed over, so it ends in the same failure as an
        // unknown name.
        if (std::strcmp(command.name, name) == 0 && command.run != nullptr) {
            return command.run(args);
        }
    }
    throw Failure(std::string("this program does not hold the drawing of ") + name);
}

std::string DrawingProgramPath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw Failure("cannot find the tool's own path: " + error.message());
    }
    // /usr/bin/quentorix-cli gives /usr/lib/quentorix/quentorix-cli-draw.
    return (self.parent_path().parent_path() / "lib" / "quentorix" / "quentorix-cli-draw").string();
}

void ExecDrawingProgram(const std::vector<std::string>& arguments) {
    const std::string path = DrawingProgramPath();
    // execv wants writable char pointers, so argv points into these copies, which must stay
    // unchanged until the call.
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    // Nothing has been written yet, but a buffered byte would be lost in the exec.
    std::fflush(stdout);
    ::execv(path.c_str(), argv.data());
    // Reached only if execv failed, since on success it does not return.
    throw Failure("cannot run the tool's drawing part " + path + ": " +
                  std::error_code(errno, std::generic_category()).message());
}

}  // namespace cli
