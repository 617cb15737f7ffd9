// Posting, sending and the message loop.
#include "platform/pm/detail/MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <future>

#include "platform/pm/detail/HandOff.h"
#include "platform/pm/detail/ThreadState.h"
#include "platform/pm/detail/WindowRecord.h"

namespace pm {

// Lives on the GUI thread; its wake event runs whatever loop is active at that moment.
class QueuePump : public QObject {
  public:
    // 0x504D is 20557 and QEvent::User is 1000, so the type is 21557, within Qt's range for
    // application events.
    static constexpr QEvent::Type kWake = static_cast<QEvent::Type>(QEvent::User + 0x504D);
    explicit QueuePump(MessageQueue& queue) : queue_(queue) {}

    // Other events go to QObject, which handles its own kinds, such as queued calls.
    bool event(QEvent* event) override {
        if (event->type() == kWake) {
            queue_.OnWake();  // reads the queue under its lock
            return true;
        }
        return QObject::event(event);
    }

  private:
    // The queue owns the pump, so the reference stays valid for the pump's whole life.
    MessageQueue& queue_;
};

namespace {

// NULLHANDLE accepts messages of every window, and 0, 0 accepts every message number. Otherwise
// both ends of the range are included.
bool Matches(const QMSG& msg, HWND filter, ULONG first, ULONG last) {
    if (filter != NULLHANDLE && msg.hwnd != filter) {
        return false;
    }
    return (first == 0 && last == 0) || (msg.msg >= first && msg.msg <= last);
}

// Scopes the wait of WinGetMsg / WinPeekMsg in Qt's event loop (see ThreadState).
class GetMsgScope {
  public:
    // Records the procedure depth at which the wait starts, for OnWake to compare. A wait at depth
    // 0 stores 0. If a window procedure called during that wait opens its own Qt loop, the depth
    // there is 1, the two differ, and OnWake dispatches the messages itself.
    GetMsgScope() : thread_(CurrentThread()), saved_(thread_.getMsgDepth) {
        thread_.getMsgDepth = thread_.procedureDepth;
    }
    // Puts the outer wait's value back, since a window procedure may itself call WinGetMsg.
    ~GetMsgScope() { thread_.getMsgDepth = saved_; }
    GetMsgScope(const GetMsgScope&) = delete;
    GetMsgScope& operator=(const GetMsgScope&) = delete;

  private:
    ThreadState& thread_;
    int saved_;
};

// The window is looked up at dispatch time, so a message whose window is gone by then is dropped.
// The caller keeps `posted`, and with it the text behind mp2, alive during the call.
MRESULT DispatchPosted(const PostedMessage& posted) {
    const WindowPtr window = FindWindow(posted.msg.hwnd);
    return window ? CallWindowProc(*window, posted.msg.msg, posted.msg.mp1, posted.msg.mp2)
                  : nullptr;
}

BOOL PostTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, std::unique_ptr<std::string> text) {
    std::shared_ptr<MessageQueue> queue;
    if (hwnd == NULLHANDLE) {
        // Without a window the message goes to the calling thread's own queue.
        queue = CurrentQueue();
    } else if (const WindowPtr window = FindWindow(hwnd)) {
        queue = window->queue;
    }
    if (!queue) {
        return FALSE;
    }
    if (text) {
        // The pointer stays valid when the unique_ptr moves through the queue, because the string
        // object itself does not move.
        mp2 = text->data();
    }
    return queue->Post(PostedMessage{QMSG{hwnd, msg, mp1, mp2}, std::move(text)}) ? TRUE : FALSE;
}

// Hands out a taken message: its text lives until the thread takes the next one.
BOOL Deliver(std::optional<PostedMessage> posted, QMSG* qmsg) {
    ThreadState& thread = CurrentThread();
    // Frees the text of the message taken before, even if this one has none. A caller must be done
    // with an earlier mp2 by now. `posted` must hold a message.
    thread.lastText = std::move(posted->text);
    *qmsg = posted->msg;
    // FALSE for WM_QUIT is what ends a loop written around WinGetMsg.
    return posted->msg.msg == WM_QUIT ? FALSE : TRUE;
}

}  // namespace

MessageQueue::MessageQueue(HMQ handle, HAB hab, bool onGuiThread)
    : handle_(handle), hab_(hab), thread_(std::this_thread::get_id()) {
    // Whether there is a pump decides how the queue wakes its thread: Qt events with one, the
    // condition variable without.
    if (onGuiThread) {
        pump_ = std::make_unique<QueuePump>(*this);
    }
}

// Defined here because destroying the unique_ptr needs QueuePump to be a complete type.
MessageQueue::~MessageQueue() = default;

bool MessageQueue::Post(PostedMessage message) {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return false;
    }
    messages_.push_back(std::move(message));
    // Still under the lock, so Close cannot remove the pump between the push and the wake.
    WakeLocked();
    return true;
}

// The caller must hold `mutex_`. On the GUI thread at most one wake event is outstanding: five
// posts before the loop runs cause one event, and OnWake then clears the flag.
void MessageQueue::WakeLocked() {
    if (!pump_) {
        arrived_.notify_all();
    } else if (!wakePending_) {
        wakePending_ = true;
        QCoreApplication::postEvent(pump_.get(), new QEvent(QueuePump::kWake));  // Qt owns it
    }
}

// Needed after a single message is taken: one wake event stands for a whole batch, and OnWake may
// have used it up without taking anything.
void MessageQueue::Rewake() {
    std::lock_guard lock(mutex_);
    if (!messages_.empty() && !closed_) {
        WakeLocked();
    }
}

// Takes the oldest matching message and leaves the others in their order. A worker may block here;
// after each wake the search starts over, because the new message may not match.
std::optional<PostedMessage> MessageQueue::Take(HWND filter, ULONG first, ULONG last, bool wait) {
    std::unique_lock lock(mutex_);
    for (;;) {
        for (auto it = messages_.begin(); it != messages_.end(); ++it) {
            if (Matches(it->msg, filter, first, last)) {
                PostedMessage taken = std::move(*it);
                messages_.erase(it);
                return taken;
            }
        }
        // A queue with a pump never blocks here, since that would stop Qt's event loop. WinGetMsg
        // waits in Qt instead.
        if (!wait || pump_ || closed_) {
            return std::nullopt;
        }
        arrived_.wait(lock);
    }
}

std::optional<QMSG> MessageQueue::Peek(HWND filter, ULONG first, ULONG last) {
    std::lock_guard lock(mutex_);
    for (const PostedMessage& posted : messages_) {
        if (Matches(posted.msg, filter, first, last)) {
            return posted.msg;
        }
    }
    return std::nullopt;
}

// A WM_QUIT at the front stays queued, along with everything behind it, so that a WinGetMsg loop
// further out can still receive it.
std::optional<PostedMessage> MessageQueue::TakeUnlessQuit() {
    std::lock_guard lock(mutex_);
    if (messages_.empty() || messages_.front().msg.msg == WM_QUIT) {
        return std::nullopt;
    }
    PostedMessage taken = std::move(messages_.front());
    messages_.pop_front();
    return taken;
}

// Works only for a queue with a pump. For a worker's queue it returns false and the task is not
// run.
bool MessageQueue::RunOnThread(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (closed_ || !pump_) {
        return false;
    }
    RunQueued(pump_.get(), std::move(task));
    return true;
}

void MessageQueue::Close() {
    std::lock_guard lock(mutex_);
    // Set under the same lock that Post and RunOnThread take, so both refuse from here on. A
    // worker waiting in Take wakes, sees the flag and returns nothing.
    closed_ = true;
    messages_.clear();
    pump_.reset();  // drops its pending events and tasks: blocked senders get 0
    arrived_.notify_all();
}

void MessageQueue::OnWake() {
    {
        std::lock_guard lock(mutex_);
        // Cleared before the messages are taken, so one posted during the dispatching below gets a
        // wake event of its own.
        wakePending_ = false;
    }
    const ThreadState& thread = CurrentThread();
    if (thread.getMsgDepth == thread.procedureDepth) {
        return;  // WinGetMsg / WinPeekMsg takes the messages itself
    }
    // The lock is held only while a message is taken, not while its procedure runs, so the
    // procedure can post to this same queue.
    while (std::optional<PostedMessage> posted = TakeUnlessQuit()) {
        DispatchPosted(*posted);
    }
}

MRESULT CallWindowProc(const WindowRecord& window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (window.proc == nullptr) {
        return nullptr;
    }
    ThreadState& thread = CurrentThread();
    // The count tells OnWake whether a Qt loop runs directly under WinGetMsg or inside a
    // procedure, so every procedure call has to go through here.
    ++thread.procedureDepth;
    const MRESULT result = window.proc(window.hwnd, msg, mp1, mp2);
    --thread.procedureDepth;
    return result;
}

}  // namespace pm

using namespace pm;

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return PostTo(hwnd, msg, mp1, mp2, nullptr);
}

BOOL WinPostMsgText(HWND hwnd, ULONG msg, MPARAM mp1, std::string_view text) {
    // The text is copied into a string that travels with the message, so the caller's buffer may
    // go at once.
    return PostTo(hwnd, msg, mp1, nullptr, std::make_unique<std::string>(text));
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const std::shared_ptr<MessageQueue> queue = FindQueue(hmq);
    return queue && queue->Post(PostedMessage{QMSG{NULLHANDLE, msg, mp1, mp2}, nullptr}) ? TRUE
                                                                                         : FALSE;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr window = FindWindow(hwnd);
    if (!window) {
        return nullptr;
    }
    // A window of the calling thread is called directly; queueing the call would make the thread
    // wait for itself.
    if (window->queue->Thread() == std::this_thread::get_id()) {
        return CallWindowProc(*window, msg, mp1, mp2);
    }
    // Shared because a std::function must be copyable and a promise is not.
    auto answer = std::make_shared<std::promise<MRESULT>>();
    std::future<MRESULT> result = answer->get_future();
    const bool queued = window->queue->RunOnThread([answer, hwnd, msg, mp1, mp2] {
        // Looked up again because the window may be destroyed while the task waits its turn.
        const WindowPtr target = FindWindow(hwnd);
        answer->set_value(target ? CallWindowProc(*target, msg, mp1, mp2) : nullptr);
    });
    if (!queued) {
        return nullptr;
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        return nullptr;  // the window's queue went away before it handled the message
    }
}

BOOL WinGetMsg(HAB /*hab*/, QMSG* qmsg, HWND filter, ULONG first, ULONG last) {
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    if (!queue || qmsg == nullptr) {
        return FALSE;
    }
    for (;;) {
        if (std::optional<PostedMessage> posted =
                queue->Take(filter, first, last, !OnGuiThread())) {
            queue->Rewake();  // a nested loop started by this message handles the rest
            return Deliver(std::move(posted), qmsg);
        }
        if (!OnGuiThread()) {
            return FALSE;  // the queue was closed
        }
        // Covers only the event processing and ends with each pass, before the next Take. The wake
        // event of a new post ends the wait, and the loop then looks at the queue again.
        GetMsgScope scope;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

BOOL WinPeekMsg(HAB /*hab*/, QMSG* qmsg, HWND filter, ULONG first, ULONG last, ULONG options) {
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    if (!queue || qmsg == nullptr) {
        return FALSE;
    }
    if (OnGuiThread()) {
        // One pass over the pending Qt events without waiting, so a program that polls with
        // WinPeekMsg keeps its windows responsive.
        GetMsgScope scope;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if ((options & PM_REMOVE) == 0) {
        // Without PM_REMOVE the message stays queued, and `qmsg` is written only if one matches.
        const std::optional<QMSG> waiting = queue->Peek(filter, first, last);
        if (waiting) {
            *qmsg = *waiting;
        }
        return waiting ? TRUE : FALSE;
    }
    std::optional<PostedMessage> posted = queue->Take(filter, first, last, false);
    if (!posted) {
        return FALSE;
    }
    queue->Rewake();
    // The result of Deliver is ignored: it is FALSE for WM_QUIT, while TRUE here means that a
    // message was found.
    Deliver(std::move(posted), qmsg);
    return TRUE;
}

MRESULT WinDispatchMsg(HAB /*hab*/, const QMSG* qmsg) {
    // A null message, or one whose window no longer exists, yields 0.
    const WindowPtr window = qmsg == nullptr ? nullptr : FindWindow(qmsg->hwnd);
    return window ? CallWindowProc(*window, qmsg->msg, qmsg->mp1, qmsg->mp2) : nullptr;
}
