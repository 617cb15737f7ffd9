// The notifications that workers and workflows send to the main client window. Texts of posted
// notifications travel as copies owned by the message, so a sender may reuse its buffer at once.
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

constexpr USHORT CMD_STATUS_TEXT = 2000;  // WM_COMMAND: status line 1 shows mp2
constexpr USHORT CMD_DETAIL_TEXT = 2001;  // WM_COMMAND: status line 2 shows mp2

constexpr ULONG WMU_SAVE_DONE = WM_USER + 1;
constexpr ULONG WMU_ANALYSIS_DONE = WM_USER + 2;
constexpr ULONG WMU_LOAD_FILE_CHANGES = WM_USER + 3;
constexpr ULONG WMU_ADD_LINE = WM_USER + 4;  // sent; mp1 low word: list id, mp2: text
constexpr ULONG WMU_SHOW_FILE_PAGE = WM_USER + 5;
constexpr ULONG WMU_SHOW_INI_PAGE = WM_USER + 6;
// Posted by the save's and the find's worker when it has ended, after its done message when
// there was one: a worker that stopped on an error posts no done message, and the window then
// enables the actions that the work files allow instead of staying locked.
constexpr ULONG WMU_WORKER_ENDED = WM_USER + 7;
// Posted by the delete's worker when it has acted on what was confirmed.
constexpr ULONG WMU_DELETE_DONE = WM_USER + 8;

// The lists that WMU_ADD_LINE appends to.
constexpr USHORT ID_FILE_LIST = 1007;
constexpr USHORT ID_CONFIG_LIST = 1008;

// Prefixes of the file-changes list; the delete workflow acts on lines beginning with 'n' and
// takes the path from the seventh character on, so a changed entry is never deleted.
inline constexpr std::string_view kNewEntryPrefix = "neu : ";
inline constexpr std::string_view kRemovedEntryPrefix = "gelöscht : ";
inline constexpr std::string_view kChangedEntryPrefix = "geändert : ";

// Posts CMD_STATUS_TEXT / CMD_DETAIL_TEXT with a copy of the text.
void PostStatusText(HWND window, std::string_view text);
void PostDetailText(HWND window, std::string_view text);

void PostWorkerEnded(HWND window);

// Sends WMU_ADD_LINE and waits until the main thread has put the line into the list.
void SendAddLine(HWND window, USHORT listId, std::string_view text);
