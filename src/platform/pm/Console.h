// What the command-line tools need of the host around the window layer: a display that works
// without a screen, and whether progress may be redrawn in place on standard error.
#pragma once

// Makes the window layer draw off-screen unless a display platform was chosen in the
// environment (QT_QPA_PLATFORM), so a tool runs without a display. Call before WinInitialize.
void UseOffscreenDisplayUnlessSet();

// True when the process's standard error is a terminal.
bool StandardErrorIsTerminal();
