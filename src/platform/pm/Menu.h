// The action-bar menu of a frame (WC_MENU), built from a template registered with its resource
// id. Choosing an item posts WM_COMMAND to the frame (mp1 = item id, mp2 = CMDSRC_MENU), which
// hands it to its client. Item texts are bytes; '~' marks the mnemonic.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/Types.h"

// Item styles and attributes.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;

// One item of a menu template; an item with a submenu opens it instead of posting a command.
struct MENUITEM {
    std::string text;
    USHORT id = 0;
    USHORT style = MIS_TEXT;
    USHORT attribute = 0;
    std::vector<MENUITEM> submenu;
};

// Registers the menu template `id` of the program's own module.
void WinRegisterMenu(ULONG id, std::vector<MENUITEM> items);
// Makes the menu `id` the action bar of `frame` (replacing one it had); NULLHANDLE when the
// template is not registered.
HWND WinLoadMenu(HWND frame, HMODULE module, ULONG id);

// MM_SETITEMATTR (MPFROM2SHORT(item id, include submenus), MPFROM2SHORT(mask, attributes))
//                                                    -> TRUE, FALSE for an unknown item
// MM_QUERYITEMATTR (MPFROM2SHORT(item id, include submenus), mask) -> attributes & mask
// MM_QUERYITEMTEXT (MPFROM2SHORT(item id, bufferSize), buffer)     -> bytes copied
// MM_SETITEMTEXT (item id, text)                                   -> TRUE
// MM_QUERYITEMCOUNT (0, 0)                                         -> items of the action bar
// Item ids are searched in submenus too for the text messages.
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
constexpr ULONG MM_SETITEMTEXT = 0x018E;
constexpr ULONG MM_QUERYITEMATTR = 0x0191;
constexpr ULONG MM_SETITEMATTR = 0x0192;
