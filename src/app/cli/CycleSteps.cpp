/*
 * Runs the save or the find workflow to its end and decides whether it counts as completed. The
 * workflow starts its workers, then the session handles their messages while WaitForWorkers runs
 * on a further thread, since waiting on the main thread would keep the messages from being
 * dispatched.
 */
#include "cli/CycleSteps.h"

#include "cli/ProgressDisplay.h"
#include "cli/RemovedEntries.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "workflows/SaveSystem.h"
#include "workflows/WorkerThreads.h"

bool RunSaveStep(CliSession& session, CliSurface& surface, const ConsolePresenter& boxes) {
    if (!SaveSystem(surface, session.window())) {
        session.progress().Line("save did not start");
        WaitForWorkers();
        return false;
    }
    const bool done = session.RunWorker(WaitForWorkers, WMU_SAVE_DONE);
    session.progress().Finish();
    // The done message alone is not enough, as an error box may have come before it. The count is
    // never reset, so an error in one step also fails later steps that share the same presenter.
    if (!done || boxes.errors() != 0) {
        session.progress().Line("save did not complete");
        return false;
    }
    return true;
}

bool RunFindStep(CliSession& session, CliSurface& surface, const ConsolePresenter& boxes,
                 ChangeWorker changeWorker) {
    if (!FindChanges(surface, session.window(), std::move(changeWorker))) {
        session.progress().Line("find did not start");
        return false;
    }
    const bool done = session.RunWorker(WaitForWorkers, WMU_ANALYSIS_DONE);
    session.progress().Finish();
    // The removed entries are read only after a finished find; otherwise the file might still hold
    // an earlier result. No value from the printing fails the step as well.
    const bool removedPrinted =
        done && PrintRemovedEntries(session, WorkFilePath(session.programDirectory(), kChangesFile))
                    .has_value();
    // The window does not report them; here a result that was not stored is no success.
    for (const std::string& file : surface.notWritten()) {
        session.progress().Line("quorin-cli: " + file + " cannot be written");
    }
    if (!removedPrinted || boxes.errors() != 0 || !surface.notWritten().empty()) {
        session.progress().Line("find did not complete");
        return false;
    }
    return true;
}
