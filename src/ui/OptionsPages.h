// The two options pages of the notebook's section "Optionen": page 1 with its tab, page 2 without
// one, reached by turning the page. Each shows its status text "Optionen Seite n von 2".
#pragma once

#include "platform/pm/Types.h"

MRESULT Options1WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT Options2WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
