// Message queues and message passing of the emulated Presentation Manager. A thread connects with
// WinInitialize and gets a queue with WinCreateMsgQueue. WinPostMsg queues a message to a window
// and returns at once, from any thread; messages of one sender arrive in the order posted.
// WinSendMsg calls the window procedure on the window's own thread: directly when called there,
// else it blocks until that thread (in any running event loop, modal ones included) has handled
// the message. WM_QUIT posted to a window of the main thread ends its WinGetMsg loop.
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

struct QMSG {
    HWND hwnd = NULLHANDLE;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
};

HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ hmq);
// The anchor block of the thread that created the window; 0 for an invalid window.
HAB WinQueryAnchorBlock(HWND hwnd);

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Posts a message whose mp2 is a copy of `text` owned by the message: the receiver sees the text
// as it was when posted, and the copy lives until the window procedure has returned.
BOOL WinPostMsgText(HWND hwnd, ULONG msg, MPARAM mp1, std::string_view text);

// The message loop: WinGetMsg waits for the next message of the thread's queue and returns FALSE
// for WM_QUIT; WinDispatchMsg hands the message to its window procedure.
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, const QMSG* qmsg);
