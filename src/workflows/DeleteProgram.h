// "Programm löschen": takes back what the last installation did, as far as the user chose on the
// result pages, restores CONFIG.SYS and removes the work files. Afterwards only a new save is
// offered. A delete that cannot complete (CONFIG.SYS not written back, a confirmed entry that
// could not go) keeps every work file, so that it can be run again; so does one the user stopped.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/pm/Types.h"
#include "workflows/WorkflowSurface.h"

// How a delete ended.
struct DeleteOutcome {
    bool completed = false;  // CONFIG.SYS and the applications done, the work files gone
    std::size_t kept = 0;    // selected entries and applications the user kept or left unasked
};

// Asks every question first on the calling (main) thread, one per selected entry and application
// or one for all of them as the options say, and writes back CONFIG.SYS; then a worker removes
// what was confirmed and posts WMU_DELETE_DONE to the command window, whose handler calls
// EndDeleteProgram. False when the delete ended before a worker started (refused, not confirmed,
// CONFIG.SYS not written back): it has said so and enabled the actions.
bool DeleteProgram(WorkflowSurface& surface, HWND commandWindow);

// On the main thread after WMU_DELETE_DONE: the lists, the boxes, the work files and the status.
DeleteOutcome EndDeleteProgram(WorkflowSurface& surface, HWND commandWindow);

// "Abbruch" while the worker runs: it stops after the entry at hand. False when no delete runs.
bool StopDeleteProgram();

// For tests: called on the worker before each confirmed entry, with the number of entries done.
void SetDeleteStepHook(std::function<void(std::size_t)> hook);
