// "Veränderungen suchen": compares CONFIG.SYS, the user profile and the drives with what the last
// save recorded, and shows the differences on the result pages.
#pragma once

#include <functional>

#include "filesystem/ChangeScan.h"
#include "platform/pm/Types.h"
#include "workflows/WorkflowSurface.h"

// The worker that writes DIFFDATA.DAT and its lines: the change scan, or whatever knows the
// changes already (a watched installation), on the scan's terms.
using ChangeWorker = std::function<void(const ScanJob& job)>;

// Runs both comparisons of the configuration files on the calling (main) thread, then starts the
// change scan. The command window owns the boxes, receives the list lines and, when the scan has
// ended, WMU_ANALYSIS_DONE; after an error of the scan it does not come. WMU_WORKER_ENDED follows
// either way. False when another action holds the program directory (nothing was done).
bool FindChanges(WorkflowSurface& surface, HWND commandWindow,
                 ChangeWorker changeWorker = ScanForChanges);
