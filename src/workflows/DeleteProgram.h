// "Programm löschen": takes back what the last installation did, as far as the user chose on the
// result pages, restores CONFIG.SYS and removes the work files. Afterwards only a new save is
// offered. A delete that cannot complete (CONFIG.SYS not written back, a confirmed entry that
// could not go) keeps every work file, so that it can be run again.
#pragma once

#include "platform/pm/Types.h"
#include "workflows/WorkflowSurface.h"

// Runs wholly on the calling (main) thread. Every selected new entry of the file list is
// confirmed on its own, and so is every selected application; the command window owns the
// confirmations and gets the status texts. True when the delete completed.
bool DeleteProgram(WorkflowSurface& surface, HWND commandWindow);
