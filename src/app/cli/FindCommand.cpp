// quorin-cli find: "Veränderungen suchen" on the workflow of the window. The three result lists
// come on standard output, each under the name of its page: [Config.Sys] (lines added to
// CONFIG.SYS), [USER.INI] (applications added to the user profile), [Dateisystem] (new entries,
// then the removed ones).
#include "cli/CliSurface.h"
#include "cli/ConsolePresenter.h"
#include "cli/ProgressDisplay.h"
#include "cli/RemovedEntries.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "workflows/FindChanges.h"
#include "workflows/PlainMachine.h"
#include "workflows/WorkerThreads.h"

namespace {

int RunFindCommand(CliSession& session, const std::vector<std::string>&) {
    const ConsolePresenter boxes;
    CliSurface surface(session);
    if (!FindChanges(surface, session.window())) {
        session.progress().Line("find did not start");
        return 1;
    }
    const bool done = session.RunWorker(WaitForWorkers, WMU_ANALYSIS_DONE);
    session.progress().Finish();
    const bool removedPrinted =
        done && PrintRemovedEntries(session, WorkFilePath(session.programDirectory(), kChangesFile))
                    .has_value();
    // The window does not report them; here a result that was not stored is no success.
    for (const std::string& file : surface.notWritten()) {
        session.progress().Line("quorin-cli: " + file + " cannot be written");
    }
    if (!removedPrinted || boxes.errors() != 0 || !surface.notWritten().empty()) {
        session.progress().Line("find did not complete");
        return 1;
    }
    session.progress().Line(std::string("find done: ") +
                            (IsPlainMachine() ? "" : "CONFIG.DIF, DIFF.INI, ") + "DIFFDATA.DAT");
    return 0;
}

const CliCommandRegistration kFindCommand{
    {"find", "",
     "Veränderungen suchen: print what changed since the save in CONFIG.SYS, USER.INI, the drives",
     RunFindCommand}};

}  // namespace
