// The program's string table, compiled in from resources/ and registered at start-up.
#pragma once

#include <map>
#include <string>

#include "platform/pm/Types.h"

// Registers the string table of the program's own module (id -> text, UTF-8).
void WinRegisterStringTable(std::map<ULONG, std::string> table);

// WinLoadString: copies the text of `id` (at most bufferSize - 1 bytes, then a zero) and returns
// the number of bytes copied without the zero; 0 (and an empty text in the buffer) when the id is
// unknown or the text is empty.
// The module is the program's own (NULLHANDLE); any other module has no strings. A text that does
// not fit is cut before a whole UTF-8 character, never inside one. Safe from any thread.
LONG WinLoadString(HAB hab, HMODULE module, ULONG id, LONG bufferSize, char* buffer);
