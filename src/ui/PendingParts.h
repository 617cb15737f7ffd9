// The calls of the dispatcher and the start-up sequence into parts of the program that are not
// built yet. Each says so in a message box and changes nothing: none of them pretends to have
// done its work. Each is replaced by the real operation when that part lands.
#pragma once

#include "platform/pm/Types.h"

// "System sichern", "Veränderungen suchen", "Programm löschen": the command window owns the box.
void SaveSystem(HWND commandWindow);
void FindChanges(HWND commandWindow);
void DeleteProgram(HWND commandWindow);
