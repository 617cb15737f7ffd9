// What every page of the notebook does alike: insert itself at the end of the notebook, learn
// its page rectangle, place its windows from a layout, and (for the result pages) be made on
// demand once.
#pragma once

#include "platform/pm/Types.h"
#include "ui/ProgramState.h"

// A window's place in PM coordinates of its parent; -1 as width and height: the control's natural
// size.
struct WindowBox {
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const WindowBox&) const = default;
};

// Inserts a page at the end of the notebook with the style, sets its tab text and its status
// text (each when given) and makes `window` the page's window; returns the page id.
ULONG InsertNotebookPage(HWND window, USHORT style, const char* tabText,
                         const char* statusText = nullptr);

// The page rectangle that the notebook computes from its own window rectangle.
RECTL NotebookPageRect();

// Makes a child of the page at the box, owned by the page, on top of its siblings.
HWND CreatePageChild(HWND page, std::string_view className, std::string_view text, ULONG style,
                     const WindowBox& box, ULONG id);

// Moves and sizes a child of a page to the box (when the page changed its size); a box of width
// -1 (a control that sizes itself) only moves it.
void PlacePageChild(HWND child, const WindowBox& box);

// Makes a result page unless it exists: registers its class (CS_SIZEREDRAW) and creates its page
// window in the notebook, whose WM_CREATE inserts the page. 1 when it exists or was made.
int EnsureResultPage(ResultPage& page, const char* className, PFNWP procedure, USHORT windowId);
