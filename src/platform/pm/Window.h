// Windows of the emulated Presentation Manager, over Qt widgets. An HWND names an entry of one
// process-wide table: the widget, the window procedure, the id, parent, owner and the thread
// that made it. Windows are made and changed on the GUI thread (see Messages.h); other threads
// reach them only through messages. Coordinates are PM's: in pixels, relative to the parent's
// bottom-left corner, y upwards; a child keeps its distance from the parent's bottom edge when
// the parent changes its height. The desktop is the primary screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/pm/Types.h"

// Window styles, common to all classes (the low word belongs to the class).
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Class styles. They are accepted and kept; Qt repaints as needed on its own.
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_SYNCPAINT = 0x02000000;

// The predefined window classes, by PM's "#n" names (see Controls.h for their styles/messages).
inline constexpr std::string_view WC_FRAME = "#1";
inline constexpr std::string_view WC_BUTTON = "#3";
inline constexpr std::string_view WC_MENU = "#4";
inline constexpr std::string_view WC_STATIC = "#5";
inline constexpr std::string_view WC_LISTBOX = "#7";
inline constexpr std::string_view WC_NOTEBOOK = "#40";

// Special handles for the z-order argument.
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

// Frame creation flags of WinCreateStdWindow.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_ICON = 0x00004000;

// Frame styles (also the frame style of dialog templates).
constexpr ULONG FS_DLGBORDER = 0x00000080;

// Ids of a frame's own children: WinWindowFromID(frame, FID_MENU) is the action bar.
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_CLIENT = 0x8008;

// Flags of WinSetWindowPos.
constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;

// A window's position as WinQueryWindowPos reports it (PM coordinates in its parent).
struct SWP {
    ULONG fl = 0;
    LONG cy = 0;
    LONG cx = 0;
    LONG y = 0;
    LONG x = 0;
    HWND hwndInsertBehind = NULLHANDLE;
    HWND hwnd = NULLHANDLE;
};

// What WM_CREATE carries in mp2 (mp1 is the control data).
struct CREATESTRUCT {
    void* pPresParams = nullptr;
    void* pCtlData = nullptr;
    ULONG id = 0;
    HWND hwndInsertBehind = NULLHANDLE;
    HWND hwndOwner = NULLHANDLE;
    LONG cy = 0;
    LONG cx = 0;
    LONG y = 0;
    LONG x = 0;
    ULONG flStyle = 0;
    std::string_view pszText;
    std::string_view pszClass;
    HWND hwndParent = NULLHANDLE;
};

// WinQueryWindow relations.
constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;

// Window words: QWL_USER / QWP_USER are free for the window's owner; QWS_ID is the id and
// QWL_STYLE the style.
constexpr LONG QWL_USER = 0;
constexpr LONG QWP_USER = 0;
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;

// Presentation parameters of WinSetPresParam. Colours are LONGs: CLR_* / SYSCLR_* indexes with the
// *INDEX ids, 0xRRGGBB values with the others. The font is a zero-terminated "size.name" such as
// "8.Helv" or "10.Helvetica.Bold"; children without a font of their own use their parent's.
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr ULONG PP_FONTNAMESIZE = 15;

// Keyboard flags and virtual keys of WM_CHAR: mp1 = flags in the low word (repeat count and scan
// code above), mp2 = character in the low word and virtual key in the high word.
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_F1 = 0x20;

// Registers (or registers again, replacing) a window class of the program.
BOOL WinRegisterClass(HAB hab, std::string_view className, PFNWP procedure, ULONG classStyle,
                      ULONG windowDataBytes);

// Creates a window of a registered or predefined class. The geometry is set first, then
// WM_CREATE is sent (a nonzero result cancels the creation: NULLHANDLE); WS_VISIBLE shows it.
// HWND_DESKTOP as parent makes a top-level window. Fails off the GUI thread or without a queue.
// A predefined control with cx or cy of -1 and an autosize style takes its natural size.
HWND WinCreateWindow(HWND parent, std::string_view className, std::string_view text, ULONG style,
                     LONG x, LONG y, LONG cx, LONG cy, HWND owner, HWND insertBehind, ULONG id,
                     void* controlData = nullptr, void* presParams = nullptr);

// Creates a frame (title, frame controls from `frameFlags`, the action-bar menu `id` for
// FCF_MENU, which must be registered: see Menu.h) and, when `clientClass` is not empty, its client
// window (id FID_CLIENT) filling the frame below the menu. The frame hands WM_CLOSE from its close
// button and WM_COMMAND / WM_CONTROL / WM_HELP to the client's procedure.
HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* frameFlags,
                        std::string_view clientClass, std::string_view title, ULONG clientStyle,
                        HMODULE resources, ULONG id, HWND* client);

// Default processing: WM_CLOSE posts WM_QUIT to the window's queue; WM_ERASEBACKGROUND and the
// rest return 0 (FALSE).
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Replaces the window's procedure (also of predefined controls); returns the old one, which the
// new procedure calls for what it does not handle itself.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure);
// Sends WM_DESTROY to the window, then to its descendants, and removes them all.
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);

BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
BOOL WinQueryWindowPos(HWND hwnd, SWP* position);
// The window's own rectangle: 0, 0, width, height.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
BOOL WinShowWindow(HWND hwnd, BOOL show);
// TRUE when the window and all its parents are visible and its drawing is enabled.
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
// FALSE stops the window's drawing (and counts it as not visible) until WinEnableWindowUpdate
// TRUE or WinShowWindow TRUE, which draw it once with everything changed meanwhile.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);

// Window texts are bytes, kept as given and shown through DisplayText (Text.h). '~' marks the
// mnemonic in the texts of buttons and menu items. A frame's text is its title.
BOOL WinSetWindowText(HWND hwnd, std::string_view text);
// Copies at most bufferSize - 1 bytes and a zero; returns the bytes copied.
LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, char* buffer);
std::string WinQueryWindowText(HWND hwnd);
LONG WinQueryWindowTextLength(HWND hwnd);

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);

// The child of `parent` with the id (the topmost one when several share it), or NULLHANDLE.
HWND WinWindowFromID(HWND parent, ULONG id);
HWND WinQueryWindow(HWND hwnd, LONG relation);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
void* WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* value);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
// The window with the keyboard focus: of the active window, or, when none is active, the one that
// takes it when its window becomes active; NULLHANDLE when there is none.
HWND WinQueryFocus(HWND desktop);
