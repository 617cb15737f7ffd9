// Runs a file-system worker as the program does: a window on the main thread receives its
// notifications while the worker runs on a thread of its own; message boxes are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptedPresenter.h"
#include "filesystem/ScanJob.h"

class WorkerHarness {
  public:
    WorkerHarness();
    ~WorkerHarness();
    WorkerHarness(const WorkerHarness&) = delete;
    WorkerHarness& operator=(const WorkerHarness&) = delete;

    // The window that receives the notifications: the job's owner.
    HWND window() const { return window_; }

    // A job as the workflows fill it, for this window.
    ScanJob Job(std::string_view directory, ULONG findAttributes, ULONG driveMap,
                ULONG quickscan = 0, USHORT version = 10) const;

    // Runs the worker on a thread of its own and handles messages until it has returned or
    // WM_QUIT ended the loop; true when `doneMessage` came.
    bool Run(void (*worker)(const ScanJob&), const ScanJob& job, ULONG doneMessage);
    // Run while no file can grow beyond `bytes`: writes past it fail as on a full disk.
    bool RunWritingAtMost(std::uint64_t bytes, void (*worker)(const ScanJob&), const ScanJob& job,
                          ULONG doneMessage);

    // What the window received, in order: "status TEXT", "detail TEXT", "line TEXT" (for
    // ID_FILE_LIST) and "done".
    std::vector<std::string> notifications;
    // The posted notifications alone, in the order posted; a sent line may overtake them.
    std::vector<std::string> Posted() const;
    // The sent list lines alone ("line TEXT"), in the order sent.
    std::vector<std::string> Lines() const;
    std::vector<RecordedBox> Boxes() const;

  private:
    friend MRESULT HarnessWindowProc(HWND, ULONG, MPARAM, MPARAM);
    std::vector<std::string> Notifications(bool lines) const;

    HAB hab_ = 0;
    HMQ queue_ = 0;
    HWND window_ = NULLHANDLE;
    ULONG awaited_ = 0;
    ULONG run_ = 0;
    bool done_ = false;
    bool ended_ = false;
    ScriptedPresenter script_;
    ScopedPresenter presenter_{script_};
};

// The bytes of one snapshot record, and of one change record of the given kind.
std::string SnapshotRecord(std::string_view path);
std::string ChangeRecord(char kind, std::string_view path);
// The paths of the records of a snapshot without header; `stamped` records (version 11) carry a
// size and a time after each path.
std::vector<std::string> SnapshotPaths(std::string_view records, bool stamped = false);
