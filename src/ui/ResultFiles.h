// Loading the result files into the lists of the result pages: DIFFDATA.DAT into the
// file-changes list, CONFIG.DIF into the CONFIG.SYS changes list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/dos/Files.h"

// DosOpen with the arguments given (no extended attributes): 1 on success; 0 after the file
// message IDS_CANNOT_OPEN + the whole path, owned by the main client window.
int OpenFileOrReport(std::string_view path, HFILE* file, ULONG* action, ULONG size, ULONG attribute,
                     ULONG openFlag, ULONG openMode);

// Appends the complete records of DIFFDATA.DAT to the file-changes list, each as "neu : " or
// "gelöscht : " and its path, and shows their counts above it. The first empty, cut-short or
// absurdly long record ends the list quietly; a file that cannot be opened is reported and
// changes nothing.
void LoadFileChanges();

// "41.386 neu · 12 gelöscht · 1.249 geändert".
std::string ChangeCountsLine(std::size_t added, std::size_t removed, std::size_t changed);

// At the end of a find: the counts of DIFFDATA.DAT above the file-changes list; whether the find
// found anything at all (an entry, a line of CONFIG.SYS or an application).
bool ShowFindResult();

// Makes the CONFIG.SYS page and appends every non-empty line of CONFIG.DIF to its list, in file
// order. A missing or unreadable CONFIG.DIF leaves the list as it is, without a message.
void LoadConfigChanges();
