/*
 * Runs a command under two observers and gathers their results in a session. WatchCommand starts
 * the fork log and the recorder before it forks, so that the command's first actions are seen,
 * then blocks until the whole process tree has ended, waits the grace time and only then stops
 * both observers.
 */
#include "platform/trace/WatchedCommand.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos/detail/UniqueFd.h"
#include "platform/trace/FileEventRecorder.h"

namespace {

// Follows the shell's convention: an exit with 3 gives 3, a death by signal 9 gives 128 + 9 = 137.
int StatusCode(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Forks the command, waiting in the child until `exec`; the child's errno comes back through
// `failure` when exec fails. -1 when fork failed.
pid_t StartCommand(const std::vector<std::string>& command, int& execError) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int channel[2];
    // A successful exec closes the child's write end through O_CLOEXEC, so the parent reads end of
    // file and execError stays 0. Only a failed exec sends a whole errno.
    if (pipe2(channel, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        execvp(argv[0], argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(channel[1], &error, sizeof error);
        // _exit skips the exit handlers and stdio buffers that the child inherited from the
        // parent.
        _exit(127);
    }
    ::close(channel[1]);
    execError = 0;
    if (child > 0 && ::read(channel[0], &execError, sizeof execError) != sizeof execError) {
        execError = 0;
    }
    ::close(channel[0]);
    return child;
}

// Reaps every process of the tree: the command, and each descendant that was left to this
// process (a subreaper) when its parent ended. Returns the command's status.
int WaitForTree(pid_t root) {
    int rootStatus = 0;
    while (true) {
        int status = 0;
        // Waits for any child, since adopted orphans have unknown ids. The root may end before its
        // descendants, so its status is kept and the loop goes on until waitpid fails with
        // something other than EINTR, normally ECHILD when no child is left.
        const pid_t ended = waitpid(-1, &status, 0);
        if (ended == root) {
            rootStatus = status;
        } else if (ended < 0 && errno != EINTR) {
            return rootStatus;
        }
    }
}

}  // namespace

std::string WatchUnavailable() {
    if (geteuid() != 0) {
        return "watching needs root: fanotify marks on whole file systems and the proc "
               "connector's fork log are root's alone";
    }
    const dos::UniqueFd probe(
        fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_DFID_NAME | FAN_REPORT_FID, O_RDONLY));
    if (!probe) {
        return std::string(
                   "this kernel offers no fanotify with file handles and names (Linux "
                   "5.9 or later, CONFIG_FANOTIFY): ") +
               std::strerror(errno);
    }
    return {};
}

bool WatchCommand(const std::vector<std::string>& command, const std::string& letters,
                  double graceSeconds, WatchedSession& session, std::string& error) {
    ForkLog forks;
    FileEventRecorder recorder;
    if (command.empty() || !forks.Start(error) || !recorder.Start(letters, error)) {
        return false;
    }
    // Set before the fork, so that even an early orphan of the tree is handed to this process
    // instead of init.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int execError = 0;
    const pid_t root = StartCommand(command, execError);
    if (root < 0) {
        error = std::string("cannot start ") + command.front() + ": " + std::strerror(errno);
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        return false;
    }
    session.root = root;
    session.exitStatus = StatusCode(WaitForTree(root));
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    if (execError != 0) {
        error = "cannot run " + command.front() + ": " + std::strerror(execError);
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(graceSeconds));
    // The recorder stops first, so the fork log still covers the time of the last recorded events.
    // The flags are read after both have finished, when they are final.
    recorder.Finish(session.journal);
    session.forks = forks.Finish();
    session.overflowed = recorder.Overflowed();
    session.forksLost = forks.Lost();
    session.unplaced = recorder.Unplaced();
    return true;
}
