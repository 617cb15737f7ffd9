// The look at the work files when the program starts: DIRDATA.DAT tells that the system was saved,
// DIFFDATA.DAT that it was analysed since. The check either restricts the actions to the sensible
// next step or asks the user in a box with buttons of its own; the push-button of the step it
// suggests then has the keyboard focus.
#pragma once

#include "platform/pm/Types.h"

// Runs once, after the notebook exists and before the message loop; `owner` (the main client
// window) owns the box and receives the messages that make and fill the file-system page.
void CheckStartupState(HWND owner);
