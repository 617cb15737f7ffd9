// The help manager of the emulated Presentation Manager: a help instance shows the panels of a
// help library in a help window (a Qt text browser). The instance is a window handle: the help
// messages HM_* are sent to it.
//
// Help library format (UTF-8 text): a sequence of panels, each
//     <panel id="10001" title="Allgemeine Hilfe">...HTML...</panel>
// (an optional name="..." attribute names the panel for HM_PANELNAME). Only blanks and
// <!-- comments --> may stand between panels. Inside a panel, a link <a href="#10003"> shows
// panel 10003. A library that is not valid UTF-8, holds no panel, leaves a panel open, or has a
// panel without a numeric id or with an id used twice is broken: WinCreateHelpInstance fails.
//
// A relative library name is looked up in the process's current directory, then in each
// directory of the help path (WinSetHelpPath), as OS/2 paths through the machine's drives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

// Help tables: for each application window id, a subtable and the extended-help panel; a
// subtable maps item ids (menu items, controls) to panels.
struct HELPTABLE {
    USHORT idAppWindow = 0;
    USHORT idSubTable = 0;
    USHORT idExtPanel = 0;
};
struct HELPSUBTABLE {
    USHORT idItem = 0;
    USHORT idPanel = 0;
};
void WinRegisterHelpTable(ULONG id, std::vector<HELPTABLE> table);
void WinRegisterHelpSubTable(ULONG id, std::vector<HELPSUBTABLE> subTable);

// phtHelpTable value for a help table registered in the program's own module.
constexpr ULONG PMHELPTABLEFROMID(USHORT id) {
    return 0xFFFF0000u | id;
}

constexpr ULONG CMIC_HIDE_PANEL_ID = 0x0000;

// The initialisation record of WinCreateHelpInstance. ulReturnCode receives 0 or an HMERR_*.
struct HELPINIT {
    ULONG cb = 44;
    ULONG ulReturnCode = 0;
    std::string pszTutorialName;
    ULONG phtHelpTable = 0;
    HMODULE hmodHelpTableModule = 0;
    HMODULE hmodAccelActionBarModule = 0;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    std::string pszHelpWindowTitle;
    ULONG fShowPanelId = CMIC_HIDE_PANEL_ID;
    std::string pszHelpLibraryName;
};

constexpr ULONG HMERR_HELPTABLE_UNDEFINE = 0x00001009;
constexpr ULONG HMERR_HELPITEM_NOT_FOUND = 0x0000100B;
constexpr ULONG HMERR_OPEN_LIB_FILE = 0x00002003;
constexpr ULONG HMERR_READ_LIB_FILE = 0x00002004;
constexpr ULONG HMERR_INVALID_LIB_FILE = 0x00002006;
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x00003001;

// Directories (OS/2 paths, separated by ';') searched for a relative library name.
void WinSetHelpPath(std::string_view directories);

// Reads the library and makes the instance; NULLHANDLE (with the reason in ulReturnCode) when the
// library is missing, unreadable or broken, or a named help table is not registered.
HWND WinCreateHelpInstance(HAB hab, HELPINIT* helpInit);
BOOL WinDestroyHelpInstance(HWND helpInstance);
// Ties the instance to a frame: F1 in the frame shows the panel of the open menu's item (from
// the help subtable of the frame's id), else the frame's extended-help panel. NULLHANDLE unties.
BOOL WinAssociateHelpInstance(HWND helpInstance, HWND frame);

// Help messages, sent to the instance; each returns 0 when shown, else an HMERR_* code.
// HM_DISPLAY_HELP (panel id, HM_RESOURCEID) or (const char* name, HM_PANELNAME); with 0, 0 it
//     shows the help manager's own panel on using help.
// HM_EXT_HELP (0, 0): the extended-help panel of the associated frame.
// HM_HELP_INDEX (0, 0): every panel title, sorted, as links.
// HM_HELP_CONTENTS (0, 0): every panel title in library order, as links.
// HM_DISMISS_WINDOW (0, 0): hides the help window.
constexpr ULONG HM_DISMISS_WINDOW = 0x0221;
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_EXT_HELP = 0x0223;
constexpr ULONG HM_HELP_INDEX = 0x022A;
constexpr ULONG HM_HELP_CONTENTS = 0x022B;
constexpr USHORT HM_RESOURCEID = 0;
constexpr USHORT HM_PANELNAME = 1;
