// The program's run: start-up, message loop and shutdown, in pieces so that each can be run on
// its own.
#pragma once

// Connects to the window layer, makes the frame "Quorin Nuvel 0.99", reads the program directory
// and the options, makes the notebook, checks the work files, sets the find-attribute mask and
// makes the help instance. Returns 0 when the loop can run, else the exit code (1) after
// undoing what was made.
int StartQuorin();

// Dispatches messages until WM_QUIT.
void RunMessageLoop();

// Writes the options back, then destroys the help instance and the windows and disconnects.
// Returns the exit code of a normal end, 0.
int ShutDownQuorin();

// All three in order: the main function's work.
int RunQuorin();
