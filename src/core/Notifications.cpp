/*
 * Wraps the window messages that report progress: status texts and the end of a worker are posted,
 * list lines are sent.
 */
#include "core/Notifications.h"

#include <string>

#include "platform/pm/Messages.h"

void PostStatusText(HWND window, std::string_view text) {
    WinPostMsgText(window, WM_COMMAND, MPFROM2SHORT(CMD_STATUS_TEXT, 0), text);
}

void PostDetailText(HWND window, std::string_view text) {
    WinPostMsgText(window, WM_COMMAND, MPFROM2SHORT(CMD_DETAIL_TEXT, 0), text);
}

void PostWorkerEnded(HWND window) {
    WinPostMsg(window, WMU_WORKER_ENDED, nullptr, nullptr);
}

// The message carries a pointer into the local copy, which dies on return, so this must stay a
// send: a posted message would arrive with a dangling pointer.
void SendAddLine(HWND window, USHORT listId, std::string_view text) {
    const std::string line(text);  // zero-terminated for the receiver
    WinSendMsg(window, WMU_ADD_LINE, MPFROM2SHORT(listId, 0), MPFROMP(line.c_str()));
}
