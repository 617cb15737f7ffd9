// The CONFIG.SYS comparison: which lines the live CONFIG.SYS has gained since it was saved as
// CONFIG.SAV. Each added line goes to the CONFIG.SYS changes list and, zero-terminated and in byte
// order, into CONFIG.DIF of the program directory (for display only; nothing restores from it).
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

// Sends each added line to `notifyWindow` (WMU_ADD_LINE, ID_CONFIG_LIST) and stores them in
// CONFIG.DIF, which is written whole at the end under a temporary name and only then replaces the
// old one (empty when nothing was added or a file failed). A line present n times in the current
// file and m times in the saved one is reported n - m times when n > m. Returns 1 when the
// comparison ran (or was not needed because the files are byte-identical), 0 when a file could not
// be opened or read: the file message naming it has been shown and CONFIG.DIF is empty. A
// CONFIG.DIF that cannot be written is not reported (the old one stays).
int CompareConfigSys(std::string_view currentPath, std::string_view savedPath,
                     std::string_view programDirectory, HWND notifyWindow);

// CompareConfigSys, telling also whether CONFIG.DIF was written, for callers that report it.
struct ConfigComparison {
    int result = 0;
    bool stored = false;
};
ConfigComparison CompareConfigSysStoring(std::string_view currentPath, std::string_view savedPath,
                                         std::string_view programDirectory, HWND notifyWindow);
