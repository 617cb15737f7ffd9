// The two options pages of the notebook's section "Optionen": page 1 with its tab lists the
// drives to walk, below the push-button "Laufwerke..." that changes the drive table; page 2,
// without a tab and reached by turning the page, holds "Schnellsuche", "Backup" (the delete keeps
// what it removes), "Veränderte Dateien erkennen" and "Jeden Eintrag einzeln bestätigen" (the
// delete asks about each entry, or once about all). Every click changes Options (and the
// find-attribute mask) at once.
#pragma once

#include <vector>

#include "platform/pm/Types.h"

MRESULT Options1WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT Options2WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// Makes the drive boxes of page 1 anew for the drive table in force, checked from the options.
void RefreshDriveBoxes();

// Where `count` drive boxes stand on page 1 for a page rectangle with the left edge, right edge
// and top edge given: a column downwards in steps of 20 from top - 140, continued at the top of
// the next column, a third of the width to the right, once a box would stand at 20 or lower.
std::vector<POINTL> DriveBoxPlaces(LONG left, LONG right, LONG top, int count);
