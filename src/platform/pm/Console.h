// What the command-line tools need of the host around the window layer: a display that works
// without a screen, whether progress may be redrawn in place on standard error, and whether a
// question can be asked.
#pragma once

// Makes the window layer draw off-screen unless a display platform was chosen in the
// environment (QT_QPA_PLATFORM), so a tool runs without a display. Call before WinInitialize.
void UseOffscreenDisplayUnlessSet();

// True when the process's standard error is a terminal.
bool StandardErrorIsTerminal();

// True when the process's standard input is a terminal, so a question can be answered there.
bool StandardInputIsTerminal();
