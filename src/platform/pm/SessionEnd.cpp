#include "platform/pm/SessionEnd.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "platform/pm/Messages.h"
#include "platform/pm/detail/SessionWatch.h"

namespace pm {
namespace {

// A signal handler may only write to a pipe; the main thread reads it in its event loop.
int signalPipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> notifier;
std::atomic<bool> armed{false};

void OnSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

void LeaveAtOnce() {
    if (armed.load()) {
        std::_Exit(EXIT_FAILURE);  // Qt's exit with the display gone: no destructor may run
    }
}

void PostQuit() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);  // the watching thread's own queue
}

}  // namespace

void StopSessionWatch() {
    if (!armed.exchange(false)) {
        return;
    }
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    notifier.reset();
}

}  // namespace pm

BOOL WinEndWithSession(HAB hab) {
    using namespace pm;
    if (hab == 0 || pm::armed.load()) {
        return FALSE;
    }
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return FALSE;
    }
    notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), PostQuit);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    static const bool registered = std::atexit(LeaveAtOnce) == 0;
    armed.store(registered);
    return registered ? TRUE : FALSE;
}
