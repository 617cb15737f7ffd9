// quorin-cli watch: an installation watched while it runs instead of found by a second walk.
// The save comes first, as "System sichern" (CONFIG.SAV and the profile copies for the find's
// comparisons, the snapshot for what existed before and for the delete's guard); then COMMAND
// runs under the recorder until the last process of its tree has ended, and the find ends it with
// the recorded changes in the place of its walk: CONFIG.DIF, DIFF.INI and DIFFDATA.DAT as a find
// writes them, the result lists printed as find prints them. Changes by other processes are
// listed apart ("außerhalb : ") and kept out of DIFFDATA.DAT. When the recorder lost events, the
// find walks the drives as usual.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/CliSurface.h"
#include "cli/ConsolePresenter.h"
#include "cli/CycleSteps.h"
#include "cli/ProgressDisplay.h"
#include "filesystem/DriveProbe.h"
#include "platform/trace/WatchedCommand.h"
#include "trace/ChangesFile.h"
#include "trace/SnapshotPaths.h"
#include "trace/WatchedChanges.h"
#include "workflows/PlainMachine.h"

namespace {

constexpr std::string_view kOutsidePrefix = "außerhalb : ";
constexpr double kDefaultGraceSeconds = 1;

struct WatchArguments {
    double graceSeconds = kDefaultGraceSeconds;
    std::vector<std::string> command;
};

bool ParseWatchArguments(const std::vector<std::string>& arguments, WatchArguments& parsed) {
    std::size_t next = 0;
    while (next < arguments.size() && arguments[next] != "--") {
        if (arguments[next] != "--grace" || next + 1 == arguments.size()) {
            return false;
        }
        char* end = nullptr;
        parsed.graceSeconds = std::strtod(arguments[next + 1].c_str(), &end);
        if (end == arguments[next + 1].c_str() || *end != '\0' || !(parsed.graceSeconds >= 0)) {
            return false;
        }
        next += 2;
    }
    parsed.command.assign(arguments.begin() + std::min(next + 1, arguments.size()),
                          arguments.end());
    return !parsed.command.empty();
}

// The letters of the drives the save walked from their root.
std::string WatchedDrives(ULONG driveMap) {
    std::string letters;
    for (ULONG drive = 3; drive <= 26; ++drive) {
        if ((driveMap & (1UL << (drive - 1))) != 0 && IsScannableDrive(drive) == 1) {
            letters += static_cast<char>('A' + drive - 1);
        }
    }
    return letters;
}

void ReportSession(ProgressDisplay& progress, const WatchedSession& watched) {
    progress.Line("watch: the command ended with exit status " +
                  std::to_string(watched.exitStatus) + ", the last process of its tree too; " +
                  std::to_string(watched.journal.size()) + " events recorded");
    if (watched.forksLost) {
        progress.Line(
            "watch: the fork log lost messages: changes of the installation may be "
            "listed as outside it");
    }
    if (watched.unplaced != 0) {
        progress.Line("watch: " + std::to_string(watched.unplaced) +
                      " events on the watched file systems named an entry already gone");
    }
}

int RunWatchCommand(CliSession& session, const std::vector<std::string>& arguments) {
    WatchArguments parsed;
    if (!ParseWatchArguments(arguments, parsed)) {
        std::fprintf(stderr,
                     "quorin-cli: watch: usage: watch [--grace SECONDS] -- COMMAND "
                     "[ARGUMENTS...]\n");
        return 2;
    }
    if (const std::string missing = WatchUnavailable(); !missing.empty()) {
        session.progress().Line("quorin-cli: watch: " + missing + ".");
        session.progress().Line(
            "Nothing was done. Without a watch: quorin-cli save, then the "
            "installation, then quorin-cli find.");
        return 1;
    }
    const ConsolePresenter boxes;
    CliSurface surface(session);
    if (!RunSaveStep(session, surface, boxes)) {
        return 1;
    }
    SnapshotPaths before;
    if (!before.Load(session.window(), session.programDirectory())) {
        return 1;
    }
    const std::string letters = WatchedDrives(before.driveMap());
    session.progress().Line("watch: drives " + letters + " are watched while the command runs");
    std::fflush(stdout);
    WatchedSession watched;
    std::string error;
    if (!WatchCommand(parsed.command, letters, parsed.graceSeconds, watched, error)) {
        session.progress().Line("quorin-cli: watch: " + error);
        session.progress().Line("The save stands: quorin-cli find lists what changed since.");
        return 1;
    }
    ReportSession(session.progress(), watched);

    std::vector<TracedChange> changes;
    ChangeWorker changeWorker = ScanForChanges;
    if (watched.overflowed) {
        session.progress().Line(
            "watch: the recorder's queue overflowed and events are lost: the "
            "drives are walked as a find walks them");
    } else {
        changes = WatchedChanges(watched, before, session.programDirectory());
        changeWorker = [&changes](const ScanJob& job) { WriteWatchedChanges(job, changes); };
    }
    if (!RunFindStep(session, surface, boxes, changeWorker)) {
        return 1;
    }
    for (const TracedChange& change : changes) {
        if (!change.inTree) {
            session.PrintLine(std::string(kOutsidePrefix) + change.path);
        }
    }
    session.progress().Line(std::string("watch done: ") +
                            (IsPlainMachine() ? "" : "CONFIG.DIF, DIFF.INI, ") + "DIFFDATA.DAT");
    return 0;
}

const CliCommandRegistration kWatchCommand{
    {"watch", "[--grace SECONDS] -- COMMAND [ARGUMENTS...]",
     "save, run an installation under watch until the last process of its tree has ended (plus "
     "the grace time, default 1 s), and list its changes as find does, without walking the drives "
     "again (needs root and fanotify)",
     RunWatchCommand}};

}  // namespace
