/*
 * Runs the program from connecting to the window layer to disconnecting from it. RunQuorin calls
 * StartQuorin, then the message loop, then ShutDownQuorin, and the three share their state through
 * Program(). Start-up goes in order of need: the connection before windows, the program directory
 * before the options, and the notebook before the steps that show something on it.
 */
#include "ui/Startup.h"

#include <memory>

#include "core/Settings.h"
#include "filesystem/ScanJob.h"
#include "platform/pm/Messages.h"
#include "platform/pm/SessionEnd.h"
#include "platform/pm/Window.h"
#include "ui/HelpInstance.h"
#include "ui/Main.h"
#include "ui/MainWindow.h"
#include "ui/Notebook.h"
#include "ui/ProgramState.h"
#include "ui/RestorePage.h"
#include "ui/StartupCheck.h"

namespace {

constexpr ULONG kFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER |
                              FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST | FCF_ICON;
// The sum is 1 + 2 + 4 + 8 + 16 + 32 for the title bar, menus, border and buttons, 2048 for the
// task list and 16384 for the icon.
static_assert(kFrameFlags == 18495);

}  // namespace

int StartQuorin() {
    ProgramState& program = Program();
    WindowRegistry& windows = program.windows;
    // Held locally until it is known to work: on failure the return destroys it and
    // program.connection is left untouched.
    auto connection = std::make_unique<PmConnection>();
    if (!connection->Connected()) {
        return 1;
    }
    windows.anchorBlock = connection->hab();
    windows.messageQueue = connection->queue();
    program.connection = std::move(connection);
    WinEndWithSession(windows.anchorBlock);  // a logout ends the program as "Programm beenden"
    WinRegisterClass(windows.anchorBlock, kMainWindowClass, ClientWndProc, CS_SYNCPAINT, 0);
    ULONG frameFlags = kFrameFlags;
    windows.mainFrame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &frameFlags, kMainWindowClass, "Quorin Nuvel 0.99", 0,
                           0, ID_MAIN_WINDOW, &windows.mainClient);
    if (windows.mainFrame == NULLHANDLE) {
        program.connection.reset();
        return 1;
    }
    // The frame was created without the visible style and without a position of its own, so it
    // gets its place and size and appears here.
    WinSetWindowPos(windows.mainFrame, HWND_TOP, 100, 100, 500, 350,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);

    // When the directory cannot be read, WM_QUIT is already posted: start-up goes on and the loop
    // ends when it reaches it.
    program.programDirectory = ReadProgramDirectory(windows.mainClient).value_or("");
    LoadOptions(windows.mainClient, program.options, program.programDirectory);
    CreateNotebook(windows.mainClient);
    WinShowWindow(windows.notebook, TRUE);
    CheckStartupState(windows.mainClient);
    ShowKeptBackups();
    // Derived from the options, so it must come after LoadOptions.
    program.findAttributeMask = FindAttributesFor(program.options);
    CreateHelp();
    return 0;
}

void RunMessageLoop() {
    const HAB hab = Program().windows.anchorBlock;
    QMSG message;
    while (WinGetMsg(hab, &message, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab, &message);
    }
}

// The options are saved while the client window passed to SaveOptions still exists. The connection
// goes last, since destroying windows needs the anchor block and queue.
int ShutDownQuorin() {
    ProgramState& program = Program();
    SaveOptions(program.windows.mainClient, program.options, program.programDirectory);
    DestroyHelp();
    const WindowRegistry windows = program.windows;
    WinDestroyWindow(windows.mainFrame);
    program.connection.reset();
    program.windows = {};  // every handle is gone now
    return 0;
}

int RunQuorin() {
    // After a failed start the shutdown is skipped, so options that were not loaded are not
    // written back.
    if (const int exitCode = StartQuorin(); exitCode != 0) {
        return exitCode;
    }
    RunMessageLoop();
    return ShutDownQuorin();
}
