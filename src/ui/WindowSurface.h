// The main window as the workflows see it: its action controls, status line, result pages and
// their lists, through the program-wide window registry.
#pragma once

#include "workflows/WorkflowSurface.h"

// The one surface of the main window; it holds no state of its own.
WorkflowSurface& MainWindowSurface();
