/*
 * Gives a command a hidden window and a message loop, so that work on another thread can report to
 * the main thread. RunWorker starts the work and dispatches messages; CliWindowProc finds the
 * session through the window's user pointer and passes each message to Handle, which prints result
 * lines, updates the progress or sets the flags that RunWorker reads. Those flags are touched by
 * the dispatching thread alone, the worker only posting messages.
 */
#include <cstdio>
#include <thread>

#include "cli/Commands.h"
#include "cli/ProgramHome.h"
#include "cli/ProgressDisplay.h"
#include "core/EscapedText.h"
#include "core/Notifications.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"

namespace {

constexpr std::string_view kWindowClass = "QuorinCliWindow";
// Posted by the worker's thread when the worker has returned: mp1 is the run.
constexpr ULONG WMU_RUN_ENDED = WM_USER + 0x100;

}  // namespace

// Messages sent while the window is being created find no session pointer yet and go to the
// default procedure.
MRESULT CliWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* session = static_cast<CliSession*>(WinQueryWindowPtr(hwnd, QWP_USER));
    if (session != nullptr && session->Handle(msg, mp1, mp2)) {
        return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

CliSession::CliSession(HAB hab, ProgressDisplay& progress) : hab_(hab), progress_(progress) {
    WinRegisterClass(hab_, kWindowClass, CliWindowProc, 0, 0);
    window_ =
        WinCreateWindow(HWND_OBJECT, kWindowClass, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0);
    WinSetWindowPtr(window_, QWP_USER, this);
}

CliSession::~CliSession() {
    WinDestroyWindow(window_);
}

bool CliSession::ReadSettings() {
    if (!SettingsFileIsHere(progress_)) {
        return false;
    }
    std::optional<std::string> directory = ReadProgramDirectory(window_);
    if (!directory || !ProgramDirectoryExists(*directory, progress_)) {
        return false;
    }
    // Set before LoadOptions, which reads the options from this directory.
    programDirectory_ = std::move(*directory);
    WarnAboutSpelling(programDirectory_, progress_);
    LoadOptions(window_, options_, programDirectory_);
    WarnAboutMissingDrives(options_.Drivemap, progress_);
    return true;
}

bool CliSession::RunWorker(const std::function<void()>& work, ULONG doneMessage) {
    awaited_ = doneMessage;
    done_ = false;
    ended_ = false;
    // If WM_QUIT ends run 1 early, its end message may still be queued when run 2 starts; Handle
    // then compares 1 with 2 and does not take it for the end of run 2.
    const ULONG run = ++run_;
    const HWND window = window_;
    // The lambda holds `work` by reference, which is valid because join() comes before the return.
    // The end message is posted after work() has returned, so it queues behind whatever the work
    // itself posted, the done message included.
    std::thread worker([&work, window, run] {
        work();
        WinPostMsg(window, WMU_RUN_ENDED, MPFROMLONG(run), nullptr);
    });
    QMSG message;
    while (!ended_ && WinGetMsg(hab_, &message, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab_, &message);
    }
    // Also reached when WM_QUIT ended the loop: the worker is still waited for, but its messages
    // are no longer handled.
    worker.join();
    return done_;
}

void CliSession::PrintLine(std::string_view line) {
    const std::string escaped = EscapeControls(line);
    std::fwrite(escaped.data(), 1, escaped.size(), stdout);
    std::fputc('\n', stdout);
}

bool CliSession::Handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == CMD_STATUS_TEXT) {
        progress_.Status(static_cast<const char*>(PVOIDFROMMP(mp2)));
    } else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == CMD_DETAIL_TEXT) {
        progress_.Detail(static_cast<const char*>(PVOIDFROMMP(mp2)));
    } else if (msg == WMU_ADD_LINE) {
        const USHORT list = SHORT1FROMMP(mp1);
        // Lines for other lists are consumed without being printed or counted.
        if (list == ID_FILE_LIST || list == ID_CONFIG_LIST) {
            PrintLine(static_cast<const char*>(PVOIDFROMMP(mp2)));
            ++linesAdded_;
        }
    } else if (msg == WMU_RUN_ENDED) {
        ended_ = LONGFROMMP(mp1) == run_;
    } else if (msg != 0 && msg == awaited_) {
        done_ = true;
    } else {
        return false;
    }
    return true;
}
