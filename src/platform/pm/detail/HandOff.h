// The one way a task crosses from a worker to the thread of a Qt object.
#pragma once

#include <functional>

class QObject;

namespace pm {

// Runs `task` on the thread of `receiver` from its event loop. When `receiver` is deleted first,
// the task is destroyed unrun (a promise it holds breaks, so a waiting sender is released).
void RunQueued(QObject* receiver, std::function<void()> task);

}  // namespace pm
