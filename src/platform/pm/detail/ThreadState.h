// What the window layer knows about the calling thread.
#pragma once

#include <memory>
#include <string>

#include "platform/pm/detail/MessageQueue.h"

namespace pm {

struct ThreadState {
    HAB hab = 0;
    int habUses = 0;
    std::shared_ptr<MessageQueue> queue;
    int queueUses = 0;
    // Window procedures and nested event loops running on the thread, one inside the other.
    int procedureDepth = 0;
    // The procedure depth at which WinGetMsg / WinPeekMsg waits in Qt's event loop, or -1.
    // Posted messages that wake the thread at exactly that depth are left for it; at any other
    // depth a nested loop (dialog, message box) is running and dispatches them itself.
    int getMsgDepth = -1;
    // The text of the last message WinGetMsg / WinPeekMsg handed out.
    std::unique_ptr<std::string> lastText;
};

ThreadState& CurrentThread();

// Marks a nested event loop (a dialog, a message box) as one level deeper than the code that
// runs it, so that it dispatches the posted messages that arrive meanwhile.
class NestedLoopScope {
  public:
    NestedLoopScope() { ++CurrentThread().procedureDepth; }
    ~NestedLoopScope() { --CurrentThread().procedureDepth; }
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
};

}  // namespace pm
