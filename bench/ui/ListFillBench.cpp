// Fills the file-changes list of the real window from a DIFFDATA.DAT of many lines, selects all
// of them with Ctrl+A and walks the selection as the delete workflow does; prints the time of
// each step and the memory above the idle program. Runs on a throw-away machine in a temp dir.
//   QT_QPA_PLATFORM=offscreen build/bin/quorin-bench-list [LINES (200000)]
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "core/Notifications.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "resources/ProgramResources.h"
#include "resources/StringTable.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"
#include "ui/Startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon is part of the match and must follow the name at the start of the line, so a
        // longer field name that begins alike is passed over.
        if (line.rfind(field + ":", 0) == 0) {
            // stol skips the blanks after the colon and stops at the unit behind the number.
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

// New entries below a deep program folder, paths of 70 to 110 bytes as a real installation has.
std::string ChangesFile(long lines) {
    std::string data;
    for (long i = 0; i < lines; ++i) {
        const std::string path = "d:\\programme\\sternwarte observatorium\\module " +
                                 std::to_string(i / 500) + "\\kataloge\\objekt_" +
                                 std::to_string(i) + (i % 3 == 0 ? "_beschreibung.txt" : ".dat");
        // Counts the zero byte that ends the path. A path of 70 bytes is stored as 71, low byte
        // first: 47 00 00 00.
        const auto length = static_cast<std::uint32_t>(path.size() + 1);
        data += i % 10 == 0 ? 'd' : 'n';
        for (int shift = 0; shift < 32; shift += 8) {
            data += static_cast<char>((length >> shift) & 0xFF);
        }
        data += path;
        data += '\0';
    }
    return data;
}

// Empties the message queue first and then lets Qt handle its own events, such as paints the
// messages caused. It returns at once when nothing is queued.
void Pump() {
    QMSG message;
    const HAB hab = Program().windows.anchorBlock;
    while (WinPeekMsg(hab, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &message);
    }
    QApplication::processEvents();
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::stol(argv[1]) : 200000;
    FixtureMachine machine;
    WriteLiveProfiles(machine);
    WriteSettingsFiles(machine);
    // Written before the clock starts, so making the data does not count as fill time.
    machine.WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", ChangesFile(lines));
    // Answers every message box with OK, so the run cannot stop at a question nobody sees.
    WinSetMessageBoxPresenter([](const MessageBoxRequest&) { return MBID_OK; });
    RegisterProgramStrings();
    RegisterProgramResources();
    if (StartQuorin() != 0) {
        std::fprintf(stderr, "quorin-bench-list: the program did not start\n");
        return 1;
    }
    Pump();
    // Read after the pump, so what the start had queued belongs to the idle program and not to the
    // list.
    const long idleKiB = StatusKiB("VmRSS");

    const Clock::time_point start = Clock::now();
    EnsureFilePage();
    const WindowRegistry& windows = Program().windows;
    WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.filePage.pageId), nullptr);
    WinSendMsg(windows.mainClient, WMU_LOAD_FILE_CHANGES, nullptr, nullptr);
    Pump();  // laid out and painted
    const Clock::time_point filled = Clock::now();

    QListView* view = nullptr;
    // Without an active window the loop gets an empty list, view stays null and the run ends with
    // status 1. The list is recognised by its row count, which also proves that every line
    // arrived.
    for (QListView* candidate : QApplication::activeWindow() != nullptr
                                    ? QApplication::activeWindow()->findChildren<QListView*>()
                                    : QList<QListView*>()) {
        if (candidate->model()->rowCount() == lines) {
            view = candidate;
        }
    }
    if (view == nullptr) {
        std::fprintf(stderr, "quorin-bench-list: the list does not hold %ld lines\n", lines);
        return 1;
    }
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    // sendEvent returns only when the view has handled the key, so the selection itself falls
    // within the measured time; the pump adds the repaint.
    QApplication::sendEvent(view, &selectAll);
    Pump();
    const Clock::time_point selected = Clock::now();

    long count = 0;
    LONG row = LIT_FIRST;
    // Each answer is the starting point of the next query, so the walk moves from one selected
    // line to the next until LIT_NONE.
    while ((row = static_cast<LONG>(LONGFROMMR(WinSendMsg(windows.filePage.list, LM_QUERYSELECTION,
                                                          MPFROMINDEX(row), nullptr)))) !=
           LIT_NONE) {
        // The text is fetched and dropped: its cost is part of the walk being timed.
        WinQueryLboxItemText(windows.filePage.list, row);
        ++count;
    }
    const Clock::time_point walked = Clock::now();
    const long filledKiB = StatusKiB("VmRSS");
    // The peak counts from the start of the process, so it covers making the data and starting the
    // program too.
    const long peakKiB = StatusKiB("VmHWM");

    std::printf("lines                          %ld (selected: %ld)\n", lines, count);
    std::printf("fill and show                  %.0f ms\n", Milliseconds(start, filled));
    std::printf("select all (Ctrl+A)            %.0f ms\n", Milliseconds(filled, selected));
    std::printf("walk the selection with texts  %.0f ms\n", Milliseconds(selected, walked));
    std::printf("memory above idle              %.1f MiB (peak %.1f MiB; idle %.1f MiB)\n",
                (filledKiB - idleKiB) / 1024.0, (peakKiB - idleKiB) / 1024.0, idleKiB / 1024.0);
    ShutDownQuorin();
    // A selection that missed a line fails the run, however fast it was.
    return count == lines ? 0 : 1;
}
