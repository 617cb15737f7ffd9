// What the files of the window layer share about widgets: placement in PM coordinates, the
// widgets behind program classes, frames and dialogs, and the predefined control classes.
#pragma once

#include <string>
#include <string_view>

#include "platform/pm/detail/Text.h"
#include "platform/pm/detail/WindowRecord.h"

class QPixmap;

namespace pm {

// The height of the window's parent (the screen for top-level windows).
int ParentHeight(const WindowRecord& window);
// Moves the widget to the record's PM geometry, converted to Qt's top-left coordinates.
void PlaceWindow(WindowRecord& window);
// Sets the PM geometry and places the widget (used by parents that lay out their children).
void SetWindowGeometry(WindowRecord& window, LONG x, LONG y, LONG cx, LONG cy);
// After the widget's size changed: re-places its children and sends WM_SIZE once per new size.
void WidgetResized(WindowRecord& window);
// Chains the keyboard focus through the window's children in reading order (top to bottom, then
// left to right), whatever order they were made in.
void OrderFocusByPlace(WindowRecord& window);
// Deletes the widget now, or later when one of its own event handlers is still running.
void DeleteWidget(WindowRecord& window);

// The widget of a program class (WM_ERASEBACKGROUND, WM_PAINT, WM_SIZE, WM_CHAR, WM_CLOSE), of a
// dialog (WM_CHAR, WM_CLOSE; Qt paints the background), and of a frame.
QWidget* CreateClassWidget(WindowRecord& window, QWidget* parent);
QWidget* CreateDialogWidget(WindowRecord& window);
QWidget* CreateFrameWidget(WindowRecord& window, ULONG frameFlags);
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The frame's children it lays out itself: the action bar (menu) and the client.
void LayOutFrame(WindowRecord& frame);

// A predefined class: its procedure and the widget it makes (which may set the record's size
// for autosize styles and its showText).
struct PredefinedClass {
    PFNWP proc;
    QWidget* (*create)(WindowRecord& window, QWidget* parent);
};
const PredefinedClass* FindPredefinedClass(std::string_view className);

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The picture a static control of this style and text shows ("#id" of an SS_BITMAP or SS_ICON
// control), drawn at the control's bottom left; a null pixmap for other statics.
QPixmap StaticPicture(ULONG style, const std::string& text);
QWidget* CreateStatic(WindowRecord& window, QWidget* parent);
MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateButton(WindowRecord& window, QWidget* parent);
MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateListBox(WindowRecord& window, QWidget* parent);
MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateNotebook(WindowRecord& window, QWidget* parent);
MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* CreateMenu(WindowRecord& window, QWidget* parent);

// Images registered by Resources.cpp ("#id" texts of static controls); null pixmap when unknown.
QPixmap RegisteredBitmap(ULONG id);
QPixmap RegisteredIcon(ULONG id);

}  // namespace pm
