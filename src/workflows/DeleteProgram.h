// "Programm löschen": takes back what the last installation did, as far as the user chose on the
// result pages, restores CONFIG.SYS and removes the work files. Afterwards only a new save is
// offered.
#pragma once

#include "platform/pm/Types.h"
#include "workflows/WorkflowSurface.h"

// Runs wholly on the calling (main) thread. Every selected new entry of the file list is
// confirmed on its own; the command window owns the confirmations and gets the status texts.
void DeleteProgram(WorkflowSurface& surface, HWND commandWindow);
