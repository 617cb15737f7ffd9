// The result page "USER.INI": the applications that the last installation added to the user
// profile ("DIFF.INI"), their keys and the value of the selected key. Made on demand at the end
// of the notebook; its application list is the selection the delete workflow acts on.
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

// 1 when the page exists or was made, 0 when it could not be made.
int EnsureProfilePage();

// Makes the page and fills it from the profile file `fileName` (used as given: "DIFF.INI" is
// looked for in the current directory). 1 when the page was filled, 0 when the file holds no
// application or cannot be read.
int FillProfilePage(HAB anchorBlock, std::string_view fileName);

// The window procedure of the page's class "nbIniClass": makes the lists on WM_CREATE, and on a
// selection in the application or key list reads "DIFF.INI" again to show the keys or the value.
MRESULT ProfilePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);
