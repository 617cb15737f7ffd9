// The program's string table: the message catalogue, ids 16 to 31.
#pragma once

#include <map>
#include <string>

#include "platform/dos/Types.h"

std::map<ULONG, std::string> ProgramStringTable();

// Registers the table with the window layer, so WinLoadString finds it.
void RegisterProgramStrings();
