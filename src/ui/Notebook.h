// The notebook that fills the main client window, and its main page "Hauptseite": the "Status"
// group with the two status lines, and the three push-buttons that start the actions. The
// sizes follow the client window's font, read once before any page exists.
#pragma once

#include "platform/pm/Paint.h"
#include "platform/pm/Types.h"
#include "ui/NotebookPages.h"

// Makes the notebook (not yet visible), its tab sizes and colours, and the main page and the two
// options pages, in the order of their tabs.
void CreateNotebook(HWND client);

// The notebook's place in a client of the given size: the whole width, from the client's bottom
// edge to 10 below its top. Set at creation and again whenever the client changes its size.
WindowBox NotebookBox(LONG clientWidth, LONG clientHeight);

// Handles WM_CREATE of the main page; every other message goes unchanged to ClientWndProc, so
// the push-buttons' commands are handled like the menu's.
MRESULT MainPageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2);

// Major tabs: 14 average characters and 30 wide, two em high.
struct TabSize {
    USHORT cx = 0;
    USHORT cy = 0;
};
TabSize MajorTabSize(const FONTMETRICS& metrics);

// The main page's windows for a page of the given size, em height and em increment: the status
// group across the top, the button frame below it, the buttons stacked in the frame with
// "System sichern" on top.
struct MainPageLayout {
    WindowBox statusGroup;
    WindowBox statusLine1;
    WindowBox statusLine2;
    WindowBox buttonFrame;
    WindowBox deleteButton;
    WindowBox findButton;
    WindowBox saveButton;
};
MainPageLayout LayOutMainPage(LONG width, LONG height, LONG em, LONG inc);
