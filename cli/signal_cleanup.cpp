#include "cli/signal_cleanup.h"

#include <csignal>

#include "framework/atomic_file.h"

namespace cli {
namespace {

// Only async-signal-safe calls: the default action, re-raised, ends the process as the signal
// would have, so that the shell sees the usual status (130 for Ctrl-C).
extern "C" void OnTerminatingSignal(int signal) {
    fw::RemovePendingTemporaryFile();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

}  // namespace

void InstallSignalCleanup() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // A signal the caller ignores (nohup, a background job's SIGINT) stays ignored.
        if (previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnTerminatingSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace cli
