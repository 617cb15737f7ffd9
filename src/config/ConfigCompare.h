// The CONFIG.SYS comparison: which lines the live CONFIG.SYS has gained since it was saved as
// CONFIG.SAV. Each added line goes to the CONFIG.SYS changes list and, zero-terminated and in byte
// order, into CONFIG.DIF of the program directory (for display only; nothing restores from it).
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

// Sends each added line to `notifyWindow` (WMU_ADD_LINE, ID_CONFIG_LIST) and then stores it in
// CONFIG.DIF, which is created empty first. A line present n times in the current file and m
// times in the saved one is reported n - m times when n > m. Returns 1 when the comparison ran
// (or was not needed because the files are byte-identical), 0 when a file could not be opened or
// read: the file message naming it has been shown and CONFIG.DIF is empty.
int CompareConfigSys(std::string_view currentPath, std::string_view savedPath,
                     std::string_view programDirectory, HWND notifyWindow);
