// Times program start-up in paired, alternating runs: each round starts the plain program and
// then the command, so that both see the same machine state, and prints the medians.
// Usage: cli_startup_runner ROUNDS PLAIN -- COMMAND [ARGUMENTS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// One run with stdout and stderr on /dev/null, in microseconds; negative when it failed.
double RunOnce(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    std::vector<std::string> copies(command);
    argv.reserve(copies.size() + 1);
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    // check exits 1 for a project with valves out of tolerance; only a signal is a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        return -1;
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string(argv[3]) != "--") {
        std::fprintf(stderr, "usage: %s ROUNDS PLAIN -- COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::vector<std::string> plain{argv[2]};
    const std::vector<std::string> command(argv + 4, argv + argc);
    std::vector<double> plainTimes;
    std::vector<double> commandTimes;
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        const double p = RunOnce(plain);
        const double c = RunOnce(command);
        if (p < 0 || c < 0) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        plainTimes.push_back(p);
        commandTimes.push_back(c);
        ratios.push_back(c / p);
    }
    std::printf(
        "plain %.0f us  command %.0f us  ratio of medians %.2f  median of paired ratios %.2f\n",
        Median(plainTimes), Median(commandTimes), Median(commandTimes) / Median(plainTimes),
        Median(ratios));
    return 0;
}
