// The three actions and their controls. Each action has a push-button on the main page and an
// item of the "~Aktionen" submenu; the two are always enabled or disabled together, so that no
// second workflow can start while one is running.
#pragma once

#include "platform/pm/Types.h"

enum class Action { SaveSystem, FindChanges, DeleteProgram };

// The push-button first, then the menu item (MM_SETITEMATTR with MIA_DISABLED, submenus searched).
void EnableAction(Action action, BOOL enable);

// Enables the actions that the work files of the program directory allow, as the start-up check
// decides: save always, find after a save, delete after a find; the others are disabled.
void EnableActionsOfWorkFiles();

// A status line shows a new text: drawing off, the text set (copied), drawing on again, so the
// line is redrawn once with the new text.
void ShowStatusText(HWND statusLine, const char* text);
