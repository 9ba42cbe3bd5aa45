#include "cli/commands.h"

#include <cstdio>
#include <new>

#include "cli/cli_error.h"

namespace cli {

extern const Command kListCommand;
extern const Command kKvCommand;
extern const Command kTableCommand;
extern const Command kPackCommand;
extern const Command kUnpackCommand;
// The chart draws through Qt; CMake builds cmd_chart.cpp and defines this only with the Qt layer.
#ifdef QX_CLI_WITH_CHART
extern const Command kChartCommand;
#endif

namespace {

// The one list of commands: a new cmd_<name>.cpp adds its declaration above and one line here.
const Command* const kCommands[] = {
    &kListCommand,  &kKvCommand,     &kTableCommand,
#ifdef QX_CLI_WITH_CHART
    &kChartCommand,
#endif
    &kPackCommand,  &kUnpackCommand,
};

constexpr const char* kProgram = "quentorix-cli";

void PrintToolHelp() {
    std::printf(
        "Usage: %s COMMAND [ARGUMENTS]\n"
        "       %s --help | --version\n"
        "\n"
        "Kv of balancing valves at a setting position, from the built-in catalogue.\n"
        "A size is given as MANUFACTURER TYPE SIZE (names as listed; SIZE with or without\n"
        "\"DN\"; a type's arrow may be written \"->\") or as --index M,T,S (0-based).\n"
        "\n"
        "Commands:\n",
        kProgram, kProgram);
    for (const Command* command : kCommands) {
        std::printf("  %-8s %s\n", command->name, command->summary);
    }
    std::printf(
        "\n"
        "Run '%s COMMAND --help' for a command's options.\n"
        "Exit status: 0 done, 1 the operation failed, 2 a usage error.\n",
        kProgram);
}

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
        names += (names.empty() ? "" : ", ") + std::string(command->name);
    }
    return names;
}

void PrintError(const std::string& context, const std::string& message) {
    std::fprintf(stderr, "%s: %s%s\n", kProgram, context.c_str(), message.c_str());
}

}  // namespace

std::span<const Command* const> AllCommands() {
    return kCommands;
}

int RunTool(const std::vector<std::string>& arguments) {
    std::string context;
    try {
        if (arguments.empty()) {
            throw UsageError("no command given; try '" + std::string(kProgram) + " --help'");
        }
        const std::string& first = arguments.front();
        if (first == "--help" || first == "-h" || first == "help") {
            if (arguments.size() > 1 && FindCommand(arguments[1]) != nullptr) {
                std::fputs(FindCommand(arguments[1])->help, stdout);
            } else {
                PrintToolHelp();
            }
            return kExitOk;
        }
        if (first == "--version") {
            std::printf("%s %s\n", kProgram, QX_VERSION);
            return kExitOk;
        }
        const Command* command = FindCommand(first);
        if (command == nullptr) {
            throw UsageError("unknown command \"" + first + "\"; commands: " + CommandNames());
        }
        context = std::string(command->name) + ": ";
        const Args args = ParseArgs({arguments.begin() + 1, arguments.end()}, command->options);
        if (args.Has("--help")) {
            std::fputs(command->help, stdout);
            return kExitOk;
        }
        return command->run(args);
    } catch (const CliError& error) {
        PrintError(context, error.what());
        return error.Status();
    } catch (const std::bad_alloc&) {
        PrintError(context, "out of memory");
        return kExitFailed;
    } catch (const std::exception& error) {
        PrintError(context, error.what());
        return kExitFailed;
    }
}

}  // namespace cli
