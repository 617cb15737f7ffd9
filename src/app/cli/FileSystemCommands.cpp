// quorin-cli snapshot and scan: the two file-system workers, started with a job filled as the
// save and find-changes workflows fill theirs.

#include <optional>

#include "cli/Commands.h"
#include "cli/ProgressDisplay.h"
#include "cli/RemovedEntries.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/Snapshot.h"
#include "workflows/ActionLock.h"

namespace {

// Runs the worker with a job filled as the workflows fill theirs; true when it completed.
bool RunFileSystemWorker(CliSession& session, void (*worker)(const ScanJob&), ULONG doneMessage) {
    const auto lock = LockForAction(session.window(), session.programDirectory());
    if (!lock) {
        return false;
    }
    const ScanJob job = FillScanJob(session.window(), FindAttributesFor(session.options()),
                                    session.options(), session.programDirectory());
    const bool done = session.RunWorker([&job, worker] { worker(job); }, doneMessage);
    session.progress().Finish();
    return done;
}

int RunSnapshotCommand(CliSession& session, const std::vector<std::string>&) {
    if (!RunFileSystemWorker(session, SnapshotFileSystem, WMU_SAVE_DONE)) {
        return 1;
    }
    session.progress().Line("snapshot done: " +
                            WorkFilePath(session.programDirectory(), kSnapshotFile));
    return 0;
}

int RunScanCommand(CliSession& session, const std::vector<std::string>&) {
    if (!RunFileSystemWorker(session, ScanForChanges, WMU_ANALYSIS_DONE)) {
        return 1;
    }
    const std::string changesFile = WorkFilePath(session.programDirectory(), kChangesFile);
    const std::optional<ChangeCounts> counts = PrintRemovedEntries(session, changesFile);
    if (!counts) {
        session.progress().Line("quorin-cli: " + changesFile + " cannot be read");
        return 1;
    }
    // Changed entries exist only in snapshots that record stamps; others keep the short line.
    const std::string changed =
        counts->changed != 0 ? std::to_string(counts->changed) + " changed entries, " : "";
    session.progress().Line("scan done: " + std::to_string(counts->added) + " new entries, " +
                            changed + std::to_string(counts->removed) + " removed entries, " +
                            changesFile);
    return 0;
}

const CliCommandRegistration kSnapshotCommand{
    {"snapshot", "", "record every file and directory of the selected drives in DIRDATA.DAT",
     RunSnapshotCommand}};
const CliCommandRegistration kScanCommand{
    {"scan", "",
     "compare the drives with DIRDATA.DAT, write DIFFDATA.DAT, print new, changed and removed "
     "entries",
     RunScanCommand}};

}  // namespace
