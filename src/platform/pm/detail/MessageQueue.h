// A thread's message queue. Posted messages wait here in the order they were posted. A queue of
// the GUI thread wakes the thread through a Qt event; a worker's queue through a condition
// variable. Sent messages from other threads run as Qt tasks on the GUI thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/pm/Messages.h"

class QObject;

namespace pm {

struct PostedMessage {
    QMSG msg;
    std::unique_ptr<std::string> text;  // the owned text of WinPostMsgText (mp2 points into it)
};

class MessageQueue {
  public:
    MessageQueue(HMQ handle, HAB hab, bool onGuiThread);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    HMQ Handle() const { return handle_; }
    HAB AnchorBlock() const { return hab_; }
    std::thread::id Thread() const { return thread_; }

    // FALSE once the queue is closed.
    bool Post(PostedMessage message);
    // The first message that matches; a worker's queue waits for one when `wait` is set.
    std::optional<PostedMessage> Take(HWND filter, ULONG first, ULONG last, bool wait);
    // A copy of the first message that matches, left in the queue.
    std::optional<QMSG> Peek(HWND filter, ULONG first, ULONG last);
    // The first message unless it is WM_QUIT, which stays for the thread's WinGetMsg.
    std::optional<PostedMessage> TakeUnlessQuit();
    // Runs `task` on the GUI thread's event loop; FALSE when the queue is closed.
    bool RunOnThread(std::function<void()> task);
    // Drops the queued messages; later posts fail. Called on the queue's own thread.
    void Close();
    // A GUI queue: makes sure a wake-up event is pending while messages wait.
    void Rewake();

  private:
    void WakeLocked();
    void OnWake();
    friend class QueuePump;

    const HMQ handle_;
    const HAB hab_;
    const std::thread::id thread_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<PostedMessage> messages_;
    bool closed_ = false;
    bool wakePending_ = false;
    std::unique_ptr<QObject> pump_;  // GUI queues only
};

// The calling thread's anchor block and queue (0 / null when it has none).
HAB CurrentAnchorBlock();
std::shared_ptr<MessageQueue> CurrentQueue();
std::shared_ptr<MessageQueue> FindQueue(HMQ hmq);
// TRUE on the thread of the Qt application.
bool OnGuiThread();

}  // namespace pm
