// The save and the find as steps of a command: save and find run one each, watch runs both around
// the installation it watches.
#pragma once

#include "cli/CliSurface.h"
#include "cli/Commands.h"
#include "cli/ConsolePresenter.h"
#include "workflows/FindChanges.h"

// "System sichern" up to its end (the snapshot and every profile copy); false, said on standard
// error, when it did not start or complete.
bool RunSaveStep(CliSession& session, CliSurface& surface, const ConsolePresenter& boxes);

// "Veränderungen suchen" with `changeWorker` writing DIFFDATA.DAT, then the removed entries
// printed; false, said on standard error, when it did not start or complete or a result file was
// not written.
bool RunFindStep(CliSession& session, CliSurface& surface, const ConsolePresenter& boxes,
                 ChangeWorker changeWorker = ScanForChanges);
