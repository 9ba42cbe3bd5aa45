/*
 * Gives the CLI tests their means to start programs and handle scratch files. RunCli passes the
 * path of the built tool to RunCliProgram, which spawns it with redirected streams, waits for its
 * end and reads the captured files back through ReadFile. Those files lie in a TempFolder that
 * vanishes on return, so they must be read before that. ShellOutput is the simpler way for shell
 * commands, of which only stdout matters.
 */
#include "cli_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

// POSIX leaves this declaration to the program. Passing it on gives the child the test's current
// environment, including variables set just before the run.
extern char** environ;

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qx-cli-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempFolder::FileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no set order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string AsPackedReadsIt(std::string text) {
    for (const std::string word : {"illustrative", "given"}) {
        // The word is replaced only with its delimiters, as in ", given)", "\"given\"" and
        // ",given,", so the same word in running text stays.
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{", " + word + ")", ", own)"},
              {"\"" + word + "\"", "\"own\""},
              {"," + word + ",", ",own,"}}) {
            for (std::size_t at = text.find(from); at != std::string::npos;
                 at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
            }
        }
    }
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a program is started on it.
    std::ofstream(path, std::ios::binary) << text;
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& stdoutPath) {
    return RunCliProgram(QX_CLI_PATH, arguments, stdoutPath);
}

CliRun RunCliProgram(const std::string& path, const std::vector<std::string>& arguments,
                     const std::string& stdoutPath) {
    // Output goes to files rather than pipes, so a long output cannot block the child.
    TempFolder folder;
    const std::string outPath = stdoutPath.empty() ? folder.Path() + "/stdout" : stdoutPath;
    const std::string errPath = folder.Path() + "/stderr";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::string program = path;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(arguments);
    // argv points into copies, which must not grow or go away before the spawn.
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    CliRun run;
    pid_t pid = 0;
    // The path is used as it is, without a PATH search. Errors come back as the return value, and
    // status then stays -1.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.err = "cannot start " + program;
        return run;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so it is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    // A caller's own target is not read back: "/dev/full", for one, would deliver zero bytes
    // without end.
    if (stdoutPath.empty()) {
        run.out = ReadFile(outPath);
    }
    run.err = ReadFile(errPath);
    return run;
}

std::string ShellOutput(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
            out.append(chunk, got);
        }
        ::pclose(pipe);
    }
    return out;
}
