// The predefined controls of the emulated Presentation Manager: static texts and frames, buttons,
// list boxes and the notebook, each a Qt widget answering PM's messages. Notifications go to the
// control's owner: a push-button posts WM_COMMAND (mp1 = id, mp2 = CMDSRC_PUSHBUTTON); a check
// box and a list box send WM_CONTROL (mp1 = MPFROM2SHORT(id, code), mp2 = the control's HWND).
// List indexes are full integers here (PM's are SHORTs): pass them with MPFROMLONG and read results
// as (LONG)LONGFROMMR(r); negative values are the LIT_* codes, also in their 16-bit form.
#pragma once

#include <string>

#include "platform/pm/Types.h"

// Where a WM_COMMAND came from (low word of mp2).
constexpr USHORT CMDSRC_OTHER = 0;
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;

// ---- Static controls (WC_STATIC). SS_TEXT aligns its text with the DT_* flags; SS_GROUPBOX
// draws a frame with its text as title; SS_BITMAP shows the registered bitmap "#id"; the frame and
// rectangle styles draw in the foreground, halftone or background colour. SS_AUTOSIZE fits the
// control to its text or bitmap.
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_FGNDRECT = 0x0005;
constexpr ULONG SS_HALFTONERECT = 0x0006;
constexpr ULONG SS_FGNDFRAME = 0x0008;
constexpr ULONG SS_HALFTONEFRAME = 0x0009;
constexpr ULONG SS_BKGNDFRAME = 0x000A;
constexpr ULONG SS_AUTOSIZE = 0x0040;

constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_WORDBREAK = 0x4000;

// ---- Buttons (WC_BUTTON). A push-button posts WM_COMMAND when clicked; an auto check box
// toggles itself and then sends WM_CONTROL with BN_CLICKED; a plain check box only notifies.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_CHECKBOX = 0x0001;
constexpr ULONG BS_AUTOCHECKBOX = 0x0002;
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
constexpr ULONG BS_AUTOSIZE = 0x4000;

// BM_CLICK: the button acts as if clicked. BM_QUERYCHECK: the check state (0, 1).
// BM_SETCHECK: mp1 = new state; returns the previous state (no notification).
constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BM_SETDEFAULT = 0x0126;
constexpr USHORT BN_CLICKED = 1;

// ---- List boxes (WC_LISTBOX). Item texts are bytes kept as inserted (shown through DisplayText).
// Any number of items; an index argument is the LONG of mp1, and a LIT_* code in its 16-bit form
// (MPFROMSHORT((USHORT)LIT_END) = 0xFFFF) counts as the code while the list has no item of that
// index. LS_MULTIPLESEL: a click or the space bar toggles an item, Shift with a click or an arrow
// key selects a range, Ctrl+A selects all. LS_HORZSCROLL scrolls to the widest item.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_NOADJUSTPOS = 0x0004;
constexpr ULONG LS_HORZSCROLL = 0x0008;
constexpr ULONG LS_EXTENDEDSEL = 0x0010;

constexpr SHORT LIT_CURSOR = -4;
constexpr SHORT LIT_ERROR = -3;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;

// LM_QUERYITEMCOUNT                  -> number of items
// LM_INSERTITEM (index or LIT_END / LIT_SORTASCENDING / LIT_SORTDESCENDING, text)
//                                    -> index where it went. The sorted orders compare the shown
//                                       texts ignoring letter case (Unicode case folding), equal
//                                       ones by their bytes; an item goes after its equals.
// LM_DELETEITEM (index)              -> number of items left
// LM_DELETEALL                       -> TRUE
// LM_SELECTITEM (index or LIT_NONE, TRUE / FALSE)
//                                    -> TRUE; LIT_NONE with FALSE deselects all. When the
//                                       selection changed, the owner gets WM_CONTROL LN_SELECT
//                                       before this returns (also for clicks by the user).
// LM_QUERYSELECTION (LIT_FIRST or an index)
//                                    -> the first selected item after that index, or LIT_NONE
// LM_QUERYITEMTEXTLENGTH (index)     -> length in bytes, or LIT_ERROR
// LM_QUERYITEMTEXT (MPFROM2SHORT(index, bufferSize), buffer: index up to 32767 only)
//                                    -> bytes copied (at most bufferSize - 1, then a zero)
// LM_SETITEMTEXT (index, text)       -> TRUE
// LM_SETTOPINDEX (index)             -> TRUE
// LM_SETITEMHANDLE (index, handle)   -> TRUE; the item's handle, 0 when it is inserted. Here a
//                                       handle LIH_FOLDER or LIH_FILE also shows the symbol of a
//                                       folder or a file before the item's text.
// LM_QUERYITEMHANDLE (index)         -> the handle, or 0
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;
constexpr ULONG LM_QUERYSELECTION = 0x0165;
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
constexpr ULONG LM_SETITEMHANDLE = 0x0169;
constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
constexpr ULONG LM_DELETEALL = 0x016E;
constexpr ULONG LIH_FOLDER = 1;
constexpr ULONG LIH_FILE = 2;

constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_ENTER = 5;

// An index argument of a list message: a row or a LIT_* code.
inline MPARAM MPFROMINDEX(LONG index) {
    return MPFROMLONG(static_cast<ULONG>(index));
}

// The whole text of a list item, however long; empty for an invalid index. Any thread.
std::string WinQueryLboxItemText(HWND listBox, LONG index);

// ---- Notebook (WC_NOTEBOOK). Major tabs stand on the right (a style asking for another side is
// accepted and shown on the right too), the pages behind at the bottom right; a page
// without BKA_MAJOR has no tab and belongs to the tab before it, reached with the page-turn
// buttons (previous / next arrows) beside the status line, or with Alt+PgUp/PgDn (Ctrl+PgUp/PgDn).
// The status line shows the top page's status text when the page has BKA_STATUSTEXTON. A page
// window associated with a BKA_AUTOPAGESIZE page is sized to the page rectangle at once and shown
// while its page is on top. Deleting a page destroys its page window.
constexpr ULONG BKS_BACKPAGESBR = 0x00000001;
constexpr ULONG BKS_MAJORTABRIGHT = 0x00000010;
constexpr ULONG BKS_SPIRALBIND = 0x00000400;
constexpr ULONG BKS_STATUSTEXTRIGHT = 0x00001000;
constexpr ULONG BKS_STATUSTEXTCENTER = 0x00002000;
constexpr ULONG BKS_TABTEXTRIGHT = 0x00004000;
constexpr ULONG BKS_TABTEXTCENTER = 0x00008000;

// Page styles (low word of BKM_INSERTPAGE's mp2).
constexpr USHORT BKA_STATUSTEXTON = 0x0001;
constexpr USHORT BKA_MAJOR = 0x0040;
constexpr USHORT BKA_AUTOPAGESIZE = 0x0100;
// Insert orders (high word of BKM_INSERTPAGE's mp2) and page queries (BKM_QUERYPAGEID).
constexpr USHORT BKA_LAST = 0x0002;
constexpr USHORT BKA_FIRST = 0x0004;
constexpr USHORT BKA_NEXT = 0x0008;
constexpr USHORT BKA_PREV = 0x0010;
constexpr USHORT BKA_TOP = 0x0020;
// Deletion (BKM_DELETEPAGE's mp2).
constexpr USHORT BKA_ALL = 0x0001;
constexpr USHORT BKA_SINGLE = 0x0002;
constexpr USHORT BKA_TAB = 0x0004;
// Dimensions (BKM_SETDIMENSIONS's mp2).
constexpr USHORT BKA_MAJORTAB = 0x0001;
constexpr USHORT BKA_MINORTAB = 0x0002;
constexpr USHORT BKA_PAGEBUTTON = 0x0004;
// Colour attributes (BKM_SETNOTEBOOKCOLORS's mp2).
constexpr ULONG BKA_BACKGROUNDPAGECOLORINDEX = 0x0001;
constexpr ULONG BKA_BACKGROUNDPAGECOLOR = 0x0002;
constexpr ULONG BKA_BACKGROUNDMAJORCOLORINDEX = 0x0003;
constexpr ULONG BKA_BACKGROUNDMAJORCOLOR = 0x0004;
constexpr ULONG BKA_FOREGROUNDMAJORCOLORINDEX = 0x0007;
constexpr ULONG BKA_FOREGROUNDMAJORCOLOR = 0x0008;

// Text exchange of BKM_QUERYTABTEXT / BKM_QUERYSTATUSLINETEXT: at most textLen - 1 bytes and a
// zero are copied; the result is the text's whole length.
struct BOOKTEXT {
    char* pString = nullptr;
    ULONG textLen = 0;
};

// BKM_INSERTPAGE (reference page id, MPFROM2SHORT(style, order)) -> new page id, 0 on failure
// BKM_DELETEPAGE (page id, BKA_SINGLE / BKA_TAB / BKA_ALL)        -> TRUE
// BKM_TURNTOPAGE (page id)                                          -> TRUE
// BKM_QUERYPAGEID (reference page id, MPFROM2SHORT(BKA_FIRST / BKA_LAST / BKA_NEXT / BKA_PREV /
//                  BKA_TOP, 0 or BKA_MAJOR))                        -> page id, 0 when none
// BKM_QUERYPAGECOUNT (0, 0)                                         -> number of pages
// BKM_QUERYPAGEWINDOWHWND (page id)                                 -> page window
// BKM_SETTABTEXT / BKM_SETSTATUSLINETEXT (page id, text)            -> TRUE
// BKM_QUERYTABTEXT / BKM_QUERYSTATUSLINETEXT (page id, BOOKTEXT*)   -> length
// BKM_SETPAGEWINDOWHWND (page id, hwnd)                             -> TRUE
// BKM_CALCPAGERECT (RECTL* in notebook coordinates, TRUE: window to page, FALSE: page to window)
//                                                                   -> TRUE
// BKM_SETDIMENSIONS (MPFROM2SHORT(cx, cy), BKA_MAJORTAB / BKA_MINORTAB / BKA_PAGEBUTTON) -> TRUE
// BKM_SETNOTEBOOKCOLORS (colour, BKA_*COLOR*)                       -> TRUE
constexpr ULONG BKM_CALCPAGERECT = 0x0353;
constexpr ULONG BKM_DELETEPAGE = 0x0354;
constexpr ULONG BKM_INSERTPAGE = 0x0355;
constexpr ULONG BKM_TURNTOPAGE = 0x0357;
constexpr ULONG BKM_QUERYPAGECOUNT = 0x0358;
constexpr ULONG BKM_QUERYPAGEID = 0x0359;
constexpr ULONG BKM_QUERYPAGEWINDOWHWND = 0x035B;
constexpr ULONG BKM_QUERYTABTEXT = 0x035D;
constexpr ULONG BKM_SETDIMENSIONS = 0x035E;
constexpr ULONG BKM_SETPAGEWINDOWHWND = 0x0360;
constexpr ULONG BKM_SETSTATUSLINETEXT = 0x0361;
constexpr ULONG BKM_SETTABTEXT = 0x0363;
constexpr ULONG BKM_SETNOTEBOOKCOLORS = 0x0364;
constexpr ULONG BKM_QUERYSTATUSLINETEXT = 0x0366;
