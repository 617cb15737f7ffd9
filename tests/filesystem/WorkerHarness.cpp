/*
 * Runs a worker function on a second thread while the calling thread dispatches messages, and
 * turns what reaches an object window into strings that a test can compare. Run starts the thread
 * and keeps dispatching until the thread's closing message comes back. HarnessWindowProc fills the
 * notifications and sets the flags that Run reads. The record functions at the end need no window:
 * they build and take apart length-prefixed paths.
 */
#include "WorkerHarness.h"

#include <algorithm>
#include <thread>

#include "TestTree.h"
#include "core/Notifications.h"
#include "filesystem/DetailText.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "resources/StringTable.h"

namespace {

// Posted by the worker's thread when the worker has returned: mp1 is the run.
constexpr ULONG kWorkerEnded = WM_USER + 0x100;

}  // namespace

MRESULT HarnessWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* harness = static_cast<WorkerHarness*>(WinQueryWindowPtr(hwnd, QWP_USER));
    // Messages that come while WinCreateWindow still runs find no harness, because the constructor
    // stores the pointer only afterwards.
    if (harness == nullptr) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    // Called only in the branches where mp2 points to text; for other messages it may be no
    // pointer at all.
    const auto text = [mp2] { return std::string(static_cast<const char*>(PVOIDFROMMP(mp2))); };
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == CMD_STATUS_TEXT) {
        harness->notifications.push_back("status " + text());
    } else if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == CMD_DETAIL_TEXT) {
        harness->notifications.push_back("detail " + text());
    } else if (msg == WMU_ADD_LINE && SHORT1FROMMP(mp1) == ID_FILE_LIST) {
        harness->notifications.push_back("line " + text());
    } else if (msg == kWorkerEnded) {
        // After WM_QUIT an end message can stay queued. If run 1 left one, its number 1 does not
        // end run 2.
        harness->ended_ = LONGFROMMP(mp1) == harness->run_;
    } else if (harness->awaited_ != 0 && msg == harness->awaited_) {
        harness->notifications.push_back("done");
        harness->done_ = true;
    } else {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    return nullptr;
}

WorkerHarness::WorkerHarness() {
    // Every detail text, so that tests see each directory the worker reaches.
    SetDetailTextInterval(std::chrono::milliseconds(0));
    RegisterProgramStrings();
    hab_ = WinInitialize(0);
    queue_ = WinCreateMsgQueue(hab_, 0);
    WinRegisterClass(hab_, "FileSystemTestWindow", HarnessWindowProc, 0, 0);
    window_ = WinCreateWindow(HWND_OBJECT, "FileSystemTestWindow", "", 0, 0, 0, 0, 0, NULLHANDLE,
                              HWND_BOTTOM, 0);
    WinSetWindowPtr(window_, QWP_USER, this);
}

WorkerHarness::~WorkerHarness() {
    // Torn down in reverse order of creation: window, queue, anchor block.
    WinDestroyWindow(window_);
    WinDestroyMsgQueue(queue_);
    WinTerminate(hab_);
    SetDetailTextInterval(kDefaultDetailTextInterval);
}

ScanJob WorkerHarness::Job(std::string_view directory, ULONG findAttributes, ULONG driveMap,
                           ULONG quickscan, USHORT version) const {
    ScanJob job;
    job.owner = window_;
    job.findAttributes = findAttributes;
    job.options.Drivemap = driveMap;
    job.options.Quickscan = quickscan;
    job.version = version;
    job.directory = directory;
    return job;
}

bool WorkerHarness::Run(void (*worker)(const ScanJob&), const ScanJob& job, ULONG doneMessage) {
    awaited_ = doneMessage;
    done_ = false;
    ended_ = false;
    const ULONG run = ++run_;
    // The thread holds the job by reference, which the join below makes possible; the run number
    // is copied.
    std::thread thread([worker, &job, run, window = window_] {
        worker(job);
        WinPostMsg(window, kWorkerEnded, MPFROMLONG(run), nullptr);
    });
    QMSG message;
    while (!ended_ && WinGetMsg(hab_, &message, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab_, &message);
    }
    // Needed after WM_QUIT too: the worker may still be running, and destroying a joinable thread
    // terminates the program.
    thread.join();
    return done_;
}

bool WorkerHarness::RunWritingAtMost(std::uint64_t bytes, void (*worker)(const ScanJob&),
                                     const ScanJob& job, ULONG doneMessage) {
    // Stays in force until Run has joined the thread, so it covers the whole worker.
    const FileSizeLimit limit(bytes);
    return Run(worker, job, doneMessage);
}

std::vector<std::string> WorkerHarness::Posted() const {
    return Notifications(false);
}

std::vector<std::string> WorkerHarness::Lines() const {
    return Notifications(true);
}

std::vector<std::string> WorkerHarness::Notifications(bool lines) const {
    std::vector<std::string> kept;
    for (const std::string& notification : notifications) {
        // Both sides are bools: for lines == false, "done" gives false == false and is kept.
        if ((notification.rfind("line ", 0) == 0) == lines) {
            kept.push_back(notification);
        }
    }
    return kept;
}

std::vector<RecordedBox> WorkerHarness::Boxes() const {
    return script_.Boxes();
}

namespace {

// Low byte first on any host: 300 becomes 2C 01 00 00.
std::string LittleEndian32(std::size_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
}

}  // namespace

std::string SnapshotRecord(std::string_view path) {
    // The length counts the closing zero: "c:\a" has 4 characters, so 5 is stored and the record
    // takes 9 bytes.
    return LittleEndian32(path.size() + 1) + std::string(path) + std::string(1, '\0');
}

std::string ChangeRecord(char kind, std::string_view path) {
    return std::string(1, kind) + SnapshotRecord(path);
}

std::vector<std::string> SnapshotPaths(std::string_view records, bool stamped) {
    const std::size_t stampBytes = stamped ? 16 : 0;
    std::vector<std::string> paths;
    while (records.size() >= 4) {
        // Without the unsigned casts, a byte from 0x80 up could be sign-extended and spoil the
        // higher bits.
        const std::size_t length =
            static_cast<unsigned char>(records[0]) | static_cast<unsigned char>(records[1]) << 8 |
            static_cast<unsigned char>(records[2]) << 16 |
            static_cast<std::size_t>(static_cast<unsigned char>(records[3])) << 24;
        paths.emplace_back(records.substr(4, length - 1));
        // A stamped record of length 5 takes 4 + 5 + 16 = 25 bytes. The minimum keeps a cut-off
        // last record from moving the view past its end.
        records.remove_prefix(std::min(records.size(), 4 + length + stampBytes));
    }
    return paths;
}
