// Times "Programm löschen" of a large installation in the real window, asked once and removed on
// its worker, against `quorin-cli delete --yes` of the same installation on a machine of its own;
// and the longest time the window's message loop was busy at a stretch during its delete (the
// longest the window could not repaint or take "Abbruch"). Every entry is its own removal: the
// files go into folders that existed at the save, so no folder is taken whole. Backup is on, and
// the run the delete made is then put back, from the page "Wiederherstellen" ("Zurücklegen")
// against `quorin-cli restore`.
//   QT_QPA_PLATFORM=offscreen build/bin/quorin-bench-delete [ENTRIES (42000)]
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "CliRun.h"
#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "resources/ProgramResources.h"
#include "resources/StringTable.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/Startup.h"
#include "workflows/WorkerThreads.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kFilesPerFolder = 100;

double Milliseconds(Clock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

// Handles what is queued; how long that took.
Clock::duration Pump() {
    const Clock::time_point start = Clock::now();
    QMSG message;
    const HAB hab = Program().windows.anchorBlock;
    while (WinPeekMsg(hab, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &message);
    }
    QApplication::processEvents();
    return Clock::now() - start;
}

std::string Folder(long number) {
    return "C:\\WEBAPP\\node_modules\\m" + std::to_string(number);
}

void MakeFolders(const FixtureMachine& machine, long entries) {
    machine.WriteHostFile("C:\\WEBAPP\\package.json", "{}");
    for (long folder = 0; folder * kFilesPerFolder < entries; ++folder) {
        machine.WriteHostFile(Folder(folder) + "\\.keep", "");
    }
}

void Install(const FixtureMachine& machine, long entries) {
    for (long i = 0; i < entries; ++i) {
        machine.WriteHostFile(Folder(i / kFilesPerFolder) + "\\f" + std::to_string(i) + ".js",
                              "module.exports = " + std::to_string(i) + ";\n");
    }
}

void Prepare(const FixtureMachine& machine, long entries) {
    WriteLiveProfiles(machine);
    WriteSettingsFiles(machine);
    for (const char* settings : {"QUORIN.INI", "C:\\QUORIN\\QUORIN.INI"}) {
        ProfileMap options = ReadProfile(machine, settings);
        options["Erweitert"]["Backup"] = U32Le(1);
        WriteProfile(machine, settings, options);
    }
    MakeFolders(machine, entries);
}

void Command(USHORT id) {
    WinSendMsg(Program().windows.mainClient, WM_COMMAND, MPFROM2SHORT(id, 0),
               MPFROM2SHORT(CMDSRC_MENU, 0));
}

void PumpUntilWorkersEnd() {
    while (WorkersRunning()) {
        Pump();
    }
    Pump();
}

}  // namespace

int main(int argc, char** argv) {
    const long entries = argc > 1 ? std::stol(argv[1]) : 42000;

    // quorin-cli first, on a machine of its own.
    Clock::duration cliTime{};
    Clock::duration cliRestoreTime{};
    {
        FixtureMachine machine;
        Prepare(machine, entries);
        if (RunQuorinCli(machine, "save").status != 0) {
            std::fprintf(stderr, "quorin-bench-delete: quorin-cli save failed\n");
            return 1;
        }
        Install(machine, entries);
        RunQuorinCli(machine, "find");
        const Clock::time_point start = Clock::now();
        const CliRun deleted = RunQuorinCli(machine, "delete --yes");
        cliTime = Clock::now() - start;
        // The work files of the fixture's program directory are listed and refused: no failure.
        if (deleted.err.find("delete done") == std::string::npos) {
            std::fprintf(stderr, "quorin-bench-delete: quorin-cli delete failed:\n%s",
                         deleted.err.c_str());
            return 1;
        }
        const Clock::time_point restoreStart = Clock::now();
        const CliRun restored = RunQuorinCli(machine, "restore");
        cliRestoreTime = Clock::now() - restoreStart;
        if (restored.status != 0) {
            std::fprintf(stderr, "quorin-bench-delete: quorin-cli restore failed:\n%s",
                         restored.err.c_str());
            return 1;
        }
    }

    FixtureMachine machine;
    Prepare(machine, entries);
    WinSetMessageBoxPresenter([](const MessageBoxRequest&) { return MBID_OK; });
    RegisterProgramStrings();
    RegisterProgramResources();
    if (StartQuorin() != 0) {
        std::fprintf(stderr, "quorin-bench-delete: the program did not start\n");
        return 1;
    }
    ProgramState& program = Program();
    program.options.Askfordelete = 0;
    program.options.Backup = 1;
    Pump();
    Command(IDM_SAVE_SYSTEM);
    PumpUntilWorkersEnd();
    Install(machine, entries);
    Command(IDM_FIND_CHANGES);
    PumpUntilWorkersEnd();
    // Every line selected as a user does it, with Ctrl+A in the list.
    const LONG items = static_cast<LONG>(
        LONGFROMMR(WinSendMsg(program.windows.filePage.list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<QListView*>(widget);
        if (view != nullptr && view->model()->rowCount() == items) {
            QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier,
                                QStringLiteral("a"));
            QApplication::sendEvent(view, &selectAll);
        }
    }
    Pump();

    const Clock::time_point start = Clock::now();
    Command(IDM_DELETE_PROGRAM);
    const Clock::duration asked = Clock::now() - start;
    Clock::duration longestBusy{};
    // As the window's loop does, the thread sleeps while nothing is queued.
    while (WorkersRunning()) {
        longestBusy = std::max(longestBusy, Pump());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    longestBusy = std::max(longestBusy, Pump());
    const Clock::duration windowTime = Clock::now() - start;
    const std::string status = WinQueryWindowText(program.windows.statusLine1);

    // The run the delete made, put back from its page.
    Command(IDM_RESTORE);
    Pump();
    const HWND runs = program.windows.restorePage.list;
    WinSendMsg(runs, LM_SELECTITEM, MPFROMLONG(0), MPFROMSHORT(TRUE));
    Pump();
    const Clock::time_point restoreStart = Clock::now();
    WinSendMsg(WinWindowFromID(WinQueryWindow(runs, QW_PARENT), IDB_RUN_RESTORE), BM_CLICK, nullptr,
               nullptr);
    Pump();
    const Clock::duration windowRestoreTime = Clock::now() - restoreStart;
    const long restoredFiles = static_cast<long>(
        std::distance(std::filesystem::directory_iterator(machine.HostPath(Folder(0))),
                      std::filesystem::directory_iterator()));
    ShutDownQuorin();

    std::printf("entries                              %ld (listed %ld)\n", entries,
                static_cast<long>(items));
    std::printf("quorin-cli delete --yes              %.0f ms\n", Milliseconds(cliTime));
    std::printf("window delete, one question          %.0f ms (%.2f x quorin-cli)\n",
                Milliseconds(windowTime), Milliseconds(windowTime) / Milliseconds(cliTime));
    std::printf("  of it before the worker (question) %.0f ms\n", Milliseconds(asked));
    std::printf("  longest busy stretch afterwards    %.0f ms\n", Milliseconds(longestBusy));
    std::printf("status                               %s\n", status.c_str());
    std::printf("quorin-cli restore                   %.0f ms\n", Milliseconds(cliRestoreTime));
    std::printf("window restore (Zurücklegen)         %.0f ms (%.2f x quorin-cli)\n",
                Milliseconds(windowRestoreTime),
                Milliseconds(windowRestoreTime) / Milliseconds(cliRestoreTime));
    std::printf("  files back in the first folder     %ld\n", restoredFiles);
    return status.starts_with("Löschen beendet !") && restoredFiles > 1 ? 0 : 1;
}
