#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/args.h"

namespace doc {
class Project;
}

namespace cli {

// What draws with Qt lives in a program of its own, quentorix-cli-draw, installed in
// lib/quentorix beside the tool's bin folder. The tool hands a drawing command's whole command
// line over to it, so that every other command starts without loading Qt. Both programs are
// built from the same sources; drawing_registry.cpp names the drawing functions, and only the
// drawing program's copy of it holds them.

// A command that always draws: its function in the drawing part.
struct DrawingCommand {
    const char* name;
    int (*run)(const Args& args);  // null in the tool itself
};

// A format of `report` that draws: the report's bytes from the project.
struct DrawingReportFormat {
    const char* name;
    std::string (*render)(const doc::Project& project);  // null in the tool itself
};

// The registry, in drawing_registry.cpp.
std::span<const DrawingCommand> DrawingCommands();
std::span<const DrawingReportFormat> DrawingReportFormats();
// Whether this program holds the drawing functions.
bool HoldsDrawingPart();

// The report format of that name that draws, or null.
const DrawingReportFormat* FindDrawingReportFormat(const std::string& name);

// Runs the drawing command's function; only the drawing program gets this far.
int RunDrawingCommand(const char* name, const Args& args);

// The drawing program: lib/quentorix/quentorix-cli-draw, found from this program's own path
// (bin/quentorix-cli), the same in the build folder and in an installation.
std::string DrawingProgramPath();

// Replaces this process with the drawing program on the same arguments; it keeps the process,
// its standard streams and its exit status. Throws a failure when the program cannot be run.
[[noreturn]] void ExecDrawingProgram(const std::vector<std::string>& arguments);

}  // namespace cli
