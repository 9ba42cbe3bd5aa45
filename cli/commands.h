#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/args.h"

namespace cli {

// One command of the tool. Each lives in its own cmd_<name>.cpp, which defines its Command
// object; commands.cpp lists them, so a new command is one new file and one line there.
struct Command {
    const char* name;
    const char* summary;              // one line for the tool's --help
    std::string help;                 // the command's --help text, ending in a newline
    std::vector<OptionSpec> options;  // besides --help, which every command takes
    int (*run)(const Args& args);     // returns the exit status or throws CliError
    // Takes --catalogue FILE in place of the built-in catalogue (Args::catalogue); a command
    // that reads no catalogue turns it off.
    bool readsCatalogue = true;
    // Whether this command line draws with Qt (drawing_part.h): the tool then hands it over
    // to its drawing part before it reads anything. Null: never.
    bool (*draws)(const Args& args) = nullptr;
};

// The commands in the order the tool's --help lists them.
std::span<const Command* const> AllCommands();

// Runs the tool on its arguments (without the program name): prints help, version or the
// command's output, and any error as one line on stderr; returns the exit status.
int RunTool(const std::vector<std::string>& arguments);

}  // namespace cli
