// Modal dialogs of the emulated Presentation Manager, from templates built in C++ and registered
// with their resource id. Coordinates in a template are PM dialog units (a quarter of the average
// character width across, an eighth of the character height up), origin bottom left.
// The dialog procedure gets WM_INITDLG (mp1 = the control to focus, mp2 = the creation
// parameters) once its controls exist, WM_COMMAND from its push-buttons, and WM_CHAR for the keys
// that no control uses. WinDefDlgProc: Escape dismisses with DID_CANCEL, Enter clicks the default
// push-button (BS_DEFAULT), a command dismisses with its id, closing the frame acts as Escape.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// One control of a dialog template: class (WC_* or a registered class), text, style, position
// and size in dialog units, id.
struct DLGTITEM {
    std::string className;
    std::string text;
    ULONG style = 0;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    ULONG id = 0;
};

// A dialog template: the frame (title, frame style FS_*, frame flags FCF_*, window style WS_*,
// position and size in dialog units) and its controls. The dialog is shown centred over its
// owner's window (over the screen without an owner); the template's x and y are kept only.
struct DLGTEMPLATE {
    std::string title;
    ULONG id = 0;
    ULONG frameStyle = 0;
    ULONG frameFlags = 0;
    ULONG style = 0;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    std::string font;  // "size.name" as for PP_FONTNAMESIZE; empty: the application's font
    std::vector<DLGTITEM> items;
};

// Registers the dialog template `id` of the program's own module.
void WinRegisterDialog(ULONG id, DLGTEMPLATE dialogTemplate);

// WinDlgBox: loads the dialog, runs it modally until WinDismissDlg, destroys it and returns the
// dismissal's result; DID_ERROR when the template is not registered or the dialog fails.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id,
                void* createParams);
// The steps of WinDlgBox: load (the dialog is not shown yet), run, and (by the caller) destroy.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id,
                void* createParams);
ULONG WinProcessDlg(HWND dialog);
BOOL WinDismissDlg(HWND dialog, ULONG result);
MRESULT WinDefDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Converts dialog units of the dialog's font to pixels (TRUE: units to pixels).
BOOL WinMapDlgPoints(HWND dialog, POINTL* points, ULONG count, BOOL toPixels);
