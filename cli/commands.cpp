/*
 * Turns an argument list into the run of one command and an exit status. RunTool moves a leading
 * --catalogue behind the command's name, answers help and version itself, finds the command in the
 * table and parses what follows the name against that command's options. It then either replaces
 * the process with the drawing program or loads the catalogue and calls the command's run
 * function. Errors travel as exceptions to the handlers at the end of RunTool, which print them
 * after the command's name, once that is known, and choose the status.
 */
#include "cli/commands.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "cli/catalogue_option.h"
#include "cli/cli_error.h"
#include "cli/drawing_part.h"
#include "cli/output.h"
#include "cli/text_escape.h"

namespace cli {

// A const object at namespace scope has internal linkage by default, so extern is what ties these
// names to objects defined elsewhere. The table below keeps addresses only and so does not depend
// on the order in which the objects are constructed.
extern const Command kListCommand;
extern const Command kKvCommand;
extern const Command kTableCommand;
extern const Command kPackCommand;
extern const Command kUnpackCommand;
extern const Command kFlowCommand;
extern const Command kSettingCommand;
extern const Command kDpCommand;
extern const Command kCorrectCommand;
extern const Command kSelectCommand;
extern const Command kImportCommand;
extern const Command kExportCommand;
extern const Command kReportCommand;
extern const Command kCheckCommand;
// The chart draws through Qt; CMake defines this only when it builds the drawing part.
#ifdef QX_CLI_WITH_CHART
extern const Command kChartCommand;
#endif

namespace {

// The one list of commands: a new cmd_<name>.cpp adds its declaration above and one line here.
// clang-format off
const Command* const kCommands[] = {
    &kListCommand,
    &kKvCommand,
    &kTableCommand,
    &kFlowCommand,
    &kSettingCommand,
    &kDpCommand,
    &kCorrectCommand,
    &kSelectCommand,
    &kReportCommand,
    &kCheckCommand,
#ifdef QX_CLI_WITH_CHART
    &kChartCommand,
#endif
    &kPackCommand,
    &kUnpackCommand,
    &kImportCommand,
    &kExportCommand,
};
// clang-format on

constexpr const char* kProgram = "quentorix-cli";

std::string ToolHelp() {
    std::string help =
        "Usage: quentorix-cli COMMAND [ARGUMENTS]\n"
        "       quentorix-cli --help | --version\n"
        "\n"
        "Hydronic balancing valves: Kv at a setting, settings for design flows, balancing\n"
        "projects and commissioning reports, from the command line.\n"
        "A size is given as MANUFACTURER TYPE SIZE (names as listed; SIZE with or without\n"
        "\"DN\"; a type's arrow may be written \"->\") or as --index M,T,S (0-based).\n"
        "Every command that reads the catalogue takes --catalogue FILE (.TSK, .csv, .json).\n"
        "\n"
        "Commands:\n";
    for (const Command* command : kCommands) {
        std::string name = command->name;
        // Pads short names to 8 columns so that the summaries line up: a name of 2 letters gets 6
        // spaces. The max keeps resize from cutting a longer name, which pushes its own summary to
        // the right instead.
        name.resize(std::max<std::size_t>(name.size(), 8), ' ');
        help += "  " + name + " " + command->summary + "\n";
    }
    help +=
        "\n"
        "Run 'quentorix-cli COMMAND --help' for a command's options.\n"
        "Exit status: 0 done, 1 the operation failed, 2 a usage error.\n";
    return help;
}

// The match is exact, including case. Null means no such command: RunTool then shows the general
// help after "help", and otherwise reports a usage error.
const Command* FindCommand(const std::string& name) {
    for (const Command* command : kCommands) {
        if (name == command->name) {
            return command;
        }
    }
    return nullptr;
}

std::string CommandNames() {
    std::string names;
    for (const Command* command : kCommands) {
        // The separator goes before each name but the first. The explicit std::string makes + join
        // text, since both sides would otherwise be plain char pointers.
        names += (names.empty() ? "" : ", ") + std::string(command->name);
    }
    return names;
}

// Messages echo arguments and names from files; escaping them keeps stderr one line.
void PrintError(const std::string& context, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, EscapeControls(context + message).c_str());
}

}  // namespace

std::span<const Command* const> AllCommands() {
    return kCommands;
}

namespace {

// "--catalogue FILE" may stand before the command's name as well as after it; it is moved
// behind the name, where each command reads its options.
std::vector<std::string> CatalogueAfterCommand(const std::vector<std::string>& arguments) {
    // With fewer than three arguments no command name follows the file, so the list stays as it is
    // and RunTool takes "--catalogue" for the command name.
    if (arguments.size() < 3 || arguments[0] != "--catalogue") {
        return arguments;
    }
    // {"--catalogue", "a.csv", "kv", "x"} becomes {"kv", "--catalogue", "a.csv", "x"}.
    std::vector<std::string> moved{arguments[2], arguments[0], arguments[1]};
    moved.insert(moved.end(), arguments.begin() + 3, arguments.end());
    return moved;
}

}  // namespace

int RunTool(const std::vector<std::string>& given) {
    const std::vector<std::string> arguments = CatalogueAfterCommand(given);
    // Declared outside the try so that the handlers can read it. It stays empty until a command is
    // found, so earlier errors carry no command name.
    std::string context;
    try {
        if (arguments.empty()) {
            throw UsageError("no command given; try '" + std::string(kProgram) + " --help'");
        }
        const std::string& first = arguments.front();
        if (first == "--help" || first == "-h" || first == "help") {
            // A name that is not in the table falls back to the tool's general help and is not an
            // error.
            const Command* command = arguments.size() > 1 ? FindCommand(arguments[1]) : nullptr;
            WriteOutput("", command != nullptr ? command->help : ToolHelp());
            return kExitOk;
        }
        if (first == "--version") {
            WriteOutput("", std::string(kProgram) + " " + QX_VERSION + "\n");
            return kExitOk;
        }
        const Command* command = FindCommand(first);
        if (command == nullptr) {
            throw UsageError("unknown command \"" + first + "\"; commands: " + CommandNames());
        }
        context = std::string(command->name) + ": ";
        // A copy, because the Command is const and shared, while the catalogue option is added for
        // this parse only.
        std::vector<OptionSpec> options = command->options;
        if (command->readsCatalogue) {
            options.push_back(kCatalogueOption);
        }
        Args args = ParseArgs({arguments.begin() + 1, arguments.end()}, options);
        // Answered before the catalogue is loaded, so a catalogue file that cannot be read does
        // not block the help.
        if (args.Has("--help")) {
            WriteOutput(
                "", std::string(command->help) + (command->readsCatalogue ? kCatalogueHelp : ""));
            return kExitOk;
        }
        // HoldsDrawingPart is false in the tool and true in the drawing program, which keeps the
        // latter from starting itself again. This comes before the catalogue is loaded because the
        // exec discards this process's memory.
        if (command->draws != nullptr && !HoldsDrawingPart() && command->draws(args)) {
            ExecDrawingProgram(arguments);
        }
        LoadCatalogueOption(args);
        return command->run(args);
    } catch (const CliError& error) {
        PrintError(context, error.what());
        return error.Status();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one to be reached.
        PrintError(context, "out of memory");
        return kExitFailed;
    } catch (const std::exception& error) {
        PrintError(context, error.what());
        return kExitFailed;
    }
}

}  // namespace cli
