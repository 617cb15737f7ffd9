// quorin-cli restore: puts back what a delete with Backup on moved into a backup run. Each entry
// goes to its old place unless something is there now; such an entry is reported, stays in the
// run, and makes the exit status 1, as does a line of a damaged manifest that names no place a
// delete keeps from, and a piece of the run that no line names. --list shows the runs and what
// each holds; --drop RUN discards a run.
#include <cstdio>

#include "backup/BackupRestore.h"
#include "backup/RestoreLines.h"
#include "backup/RunSummary.h"
#include "cli/Commands.h"
#include "cli/ProgressDisplay.h"
#include "core/EscapedText.h"
#include "workflows/ActionLock.h"

namespace {

int ListRuns(CliSession& session) {
    for (const BackupRunSummary& run : SummarizeBackupRuns(session.programDirectory())) {
        if (!run.manifestRead) {
            std::printf("%s  (manifest unreadable), %s bytes\n", EscapeControls(run.run).c_str(),
                        std::to_string(run.bytes).c_str());
            continue;
        }
        std::printf("%s  files %zu, folders %zu, applications %zu, CONFIG.SYS %s, %s bytes\n",
                    EscapeControls(run.run).c_str(), run.files, run.folders, run.applications,
                    run.configSys ? "yes" : "no", std::to_string(run.bytes).c_str());
    }
    return 0;
}

int DropRun(CliSession& session, const std::string& run) {
    const auto lock = LockForAction(session.window(), session.programDirectory());
    if (!lock) {
        return 1;
    }
    if (!IsBackupRun(session.programDirectory(), run)) {
        session.progress().Line("quorin-cli: restore: there is no backup run " +
                                EscapeControls(run) + " (see restore --list)");
        return 1;
    }
    if (!DiscardBackupRun(session.programDirectory(), run)) {
        session.progress().Line("quorin-cli: restore: backup run " + EscapeControls(run) +
                                " could not be removed whole; what is left of it stays");
        return 1;
    }
    session.progress().Line("backup run " + EscapeControls(run) + " discarded");
    return 0;
}

int RunRestoreCommand(CliSession& session, const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[0] == "--drop") {
        return DropRun(session, arguments[1]);
    }
    if (arguments.size() > 1 || (!arguments.empty() && arguments[0] == "--drop")) {
        std::fprintf(
            stderr,
            "quorin-cli: restore: one run at most, or --drop RUN (see quorin-cli --help)\n");
        return 2;
    }
    if (!arguments.empty() && arguments[0] == "--list") {
        return ListRuns(session);
    }
    const auto lock = LockForAction(session.window(), session.programDirectory());
    if (!lock) {
        return 1;
    }
    const std::vector<std::string> runs = ListBackupRuns(session.programDirectory());
    if (runs.empty()) {
        session.progress().Line(
            "quorin-cli: restore: there is no backup run (the delete keeps "
            "one only while the option Backup is on)");
        return 1;
    }
    const std::string run = arguments.empty() ? runs.back() : arguments[0];
    // Only a run of the BACKUP folder, named as --list shows it: never a path elsewhere.
    if (!IsBackupRun(session.programDirectory(), run)) {
        session.progress().Line("quorin-cli: restore: there is no backup run " +
                                EscapeControls(run) + " (see restore --list)");
        return 1;
    }
    const RestoreReport report = RestoreBackupRun(session.hab(), session.programDirectory(), run);
    if (!report.manifestRead) {
        session.progress().Line("quorin-cli: restore: the manifest of backup run " +
                                EscapeControls(run) + " cannot be read; nothing was restored");
        return 1;
    }
    for (const RestoreOutcome& outcome : report.outcomes) {
        std::printf("%s\n", OutcomeLine(outcome).c_str());
    }
    for (const RunPiece& piece : report.unnamed) {
        std::printf("%s\n", UnnamedPieceLine(piece).c_str());
    }
    if (!report.AllRestored()) {
        session.progress().Line(
            "restore incomplete: the refused entries and unnamed pieces stay in backup run " +
            EscapeControls(run));
        return 1;
    }
    session.progress().Line(
        "restore done: backup run " + EscapeControls(run) +
        (report.outcomes.empty() ? " held nothing to put back; removed" : " put back"));
    return 0;
}

const CliCommandRegistration kRestoreCommand{
    {"restore", "[RUN | --list | --drop RUN]",
     "put back what a delete with Backup on kept (default: the latest run); --list shows them, "
     "--drop RUN discards one",
     RunRestoreCommand}};

}  // namespace
