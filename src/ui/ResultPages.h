// The result pages "Dateisystem" (file-changes list, with a line of counts above it) and
// "Config.Sys" (CONFIG.SYS changes list), made on demand at the end of the notebook. Their lists
// are filled from outside: line by line by the main window, and from the result files
// (ResultFiles.h).
#pragma once

#include <string>

#include "platform/pm/Types.h"

// 1 when the page exists or was made, 0 when it could not be made.
int EnsureFilePage();
int EnsureConfigPage();

MRESULT FilePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT ConfigPageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// Inserts a zero-terminated text at the end of a list box; nothing when there is no list.
void AppendListLine(HWND list, const char* text);

// Inserts a line of the file-changes list at its end; a new or changed entry shows whether it is
// a folder or a file (a removed one is no longer there to tell).
void AppendChangeLine(HWND list, const std::string& text);
