// "System sichern": saves CONFIG.SYS, both live profiles and the listing of the selected drives
// in the program directory, so that a later find can tell what an installation changed.
#pragma once

#include "platform/pm/Types.h"
#include "workflows/WorkflowSurface.h"

// Runs the short steps on the calling (main) thread and starts the workers: the snapshot, and a
// profile copy for each profile whose plain copy failed. The command window owns the boxes and
// receives WMU_SAVE_DONE, which comes once the snapshot is written and every profile copy of this
// save has ended; after an error of a worker it does not come. WMU_WORKER_ENDED follows when the
// snapshot worker has ended, either way. Before replacing the work files of a find it asks the
// surface; it stops when CONFIG.SYS cannot be copied to CONFIG.SAV. True when the snapshot
// worker was started.
bool SaveSystem(WorkflowSurface& surface, HWND commandWindow);
