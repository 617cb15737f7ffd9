// The resources of the program's own module besides the string table: the action-bar menu and
// the icon of the main window, the product-information dialog and its logo, and the help tables.
#pragma once

// Registers them all with the window layer; called once at start, before any window is made.
void RegisterProgramResources();
