/*
 * Installs the signal cleanup before any command can write a file, then returns RunTool's status.
 */
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/signal_cleanup.h"

int main(int argc, char** argv) {
    cli::InstallSignalCleanup();
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return cli::RunTool(arguments);
}
