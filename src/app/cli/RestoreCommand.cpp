// quorin-cli restore: puts back what a delete with Backup on moved into a backup run. Each entry
// goes to its old place unless something is there now; such an entry is reported, stays in the
// run, and makes the exit status 1, as does a line of a damaged manifest that names no place a
// delete keeps from, and a piece of the run that no line names. --list shows the runs and what
// each holds.
#include <algorithm>
#include <cstdio>

#include "backup/BackupRestore.h"
#include "cli/Commands.h"
#include "cli/ProgressDisplay.h"
#include "core/EscapedText.h"
#include "workflows/ActionLock.h"

namespace {

const char* KindWord(BackupKind kind) {
    switch (kind) {
        case BackupKind::File:
            return "file";
        case BackupKind::Folder:
            return "folder";
        case BackupKind::ConfigSys:
            return "config";
        case BackupKind::Application:
            return "application";
    }
    return "";
}

int ListRuns(CliSession& session) {
    for (const std::string& run : ListBackupRuns(session.programDirectory())) {
        const auto entries = ReadBackupRun(session.programDirectory(), run);
        if (!entries) {
            std::printf("%s  (manifest unreadable)\n", EscapeControls(run).c_str());
            continue;
        }
        std::size_t counts[4] = {};
        for (const BackupEntry& entry : *entries) {
            ++counts[static_cast<int>(entry.kind)];
        }
        std::printf("%s  files %zu, folders %zu, applications %zu, CONFIG.SYS %s\n",
                    EscapeControls(run).c_str(), counts[0], counts[1], counts[3],
                    counts[2] != 0 ? "yes" : "no");
    }
    return 0;
}

int RunRestoreCommand(CliSession& session, const std::vector<std::string>& arguments) {
    if (arguments.size() > 1) {
        std::fprintf(stderr, "quorin-cli: restore: one run at most (see quorin-cli --help)\n");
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
    if (std::find(runs.begin(), runs.end(), run) == runs.end()) {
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
        const std::string name = EscapeControls(outcome.entry.name);
        if (outcome.restored) {
            std::printf("restored %s: %s\n", KindWord(outcome.entry.kind), name.c_str());
        } else {
            std::printf("refused %s: %s: %s\n", KindWord(outcome.entry.kind), name.c_str(),
                        outcome.reason.c_str());
        }
    }
    for (const RunPiece& piece : report.unnamed) {
        if (piece.application.empty()) {
            std::printf("unnamed piece: %s: no manifest line names it\n",
                        EscapeControls(piece.path).c_str());
        } else {
            std::printf("unnamed application: %s in %s: no manifest line names it\n",
                        EscapeControls(piece.application).c_str(),
                        EscapeControls(piece.path).c_str());
        }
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
    {"restore", "[RUN | --list]",
     "put back what a delete with Backup on kept (default: the latest run); --list shows them",
     RunRestoreCommand}};

}  // namespace
