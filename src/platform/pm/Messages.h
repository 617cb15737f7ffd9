// Message queues and message passing of the emulated Presentation Manager. A thread connects with
// WinInitialize and gets a queue with WinCreateMsgQueue. WinPostMsg queues a message to a window
// and returns at once, from any thread; messages of one sender arrive in the order posted.
// WinSendMsg calls the window procedure on the window's own thread: directly when called there,
// else it blocks until that thread (in any running event loop, modal ones included) has handled
// the message. WM_QUIT posted to a window of the main thread ends its WinGetMsg loop.
//
// Windows live on the GUI thread: the process's main thread, on which WinInitialize creates the
// Qt application when there is none yet. Worker threads may have a queue of their own (for
// WinPostQueueMsg / WinGetMsg) but no windows. Posted messages that reach the GUI thread while a
// window procedure runs a nested loop (a dialog, a message box) are dispatched by that loop.
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

struct QMSG {
    HWND hwnd = NULLHANDLE;
    ULONG msg = 0;
    MPARAM mp1 = nullptr;
    MPARAM mp2 = nullptr;
};

// WinInitialize returns the calling thread's anchor block (the same one when called again on a
// thread that has one; each call needs its WinTerminate). On the main thread the first call
// creates the Qt application; the last WinTerminate there destroys the thread's windows and, when
// WinInitialize created it, the application.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
// One queue per thread, counted like the anchor block. A window can only be made on a thread with
// a queue. WinDestroyMsgQueue drops the messages still queued.
HMQ WinCreateMsgQueue(HAB hab, LONG queueSize);
BOOL WinDestroyMsgQueue(HMQ hmq);
// The anchor block of the thread that created the window; 0 for an invalid window.
HAB WinQueryAnchorBlock(HWND hwnd);

// Posts to the window's queue; NULLHANDLE posts to the calling thread's own queue (with a null
// window in the message). FALSE when the window or queue does not exist.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Returns the window procedure's result; 0 when the window does not exist.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Posts a message whose mp2 is a copy of `text` owned by the message: the receiver sees the text
// as it was when posted, and the copy lives until the window procedure has returned.
BOOL WinPostMsgText(HWND hwnd, ULONG msg, MPARAM mp1, std::string_view text);

// The message loop: WinGetMsg waits for the next message of the thread's queue and returns FALSE
// for WM_QUIT; WinDispatchMsg hands the message to its window procedure. A filter window and a
// message range other than 0, 0 take only matching messages. The text of a WinPostMsgText message
// stays valid until the next WinGetMsg / WinPeekMsg of the thread.
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, const QMSG* qmsg);

// WinPeekMsg handles what is pending (Qt events, sent messages) without waiting, then returns
// TRUE with the next matching message, or FALSE when there is none. PM_REMOVE takes it out of
// the queue. A typical pump: while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(...).
constexpr ULONG PM_REMOVE = 0x0001;
BOOL WinPeekMsg(HAB hab, QMSG* qmsg, HWND filter, ULONG first, ULONG last, ULONG options);
