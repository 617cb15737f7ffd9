// The page "Wiederherstellen": the backup runs that deletes with Backup on kept, each with its
// date and time, how many entries it holds, its size and whether CONFIG.SYS and applications are
// in it; for the selected run "Zurücklegen" (the restore of quorin-cli restore), "Inhalt zeigen"
// and "Verwerfen". Made on demand at the end of the notebook by the menu item.
#pragma once

#include <string>

#include "platform/pm/Types.h"

// Makes the page unless it exists, lists the runs afresh and turns the notebook to it, the list
// of runs with the keyboard focus.
void ShowRestorePage();

MRESULT RestorePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// Status line 2 of the main page says how much the kept runs hold; empty when there are none.
void ShowKeptBackups();

// "20261217-072119" as "17.12.2026 07:21:19" (a second run of the same second: " (2)"); another
// name as it is.
std::string RunTitle(const std::string& run);
