#include "platform/pm/detail/HandOff.h"

#include <QMetaObject>
#include <QObject>
#include <mutex>

namespace pm {

namespace {

// Qt passes a queued call to the other thread under its own futex-based lock, which
// ThreadSanitizer cannot see. Taking this lock on both sides makes the hand-over of the task
// visible to it; it is held only for the moment of posting.
std::mutex handOffLock;

}  // namespace

void RunQueued(QObject* receiver, std::function<void()> task) {
    std::lock_guard lock(handOffLock);
    QMetaObject::invokeMethod(
        receiver,
        [task = std::move(task)] {
            { std::lock_guard taken(handOffLock); }
            task();
        },
        Qt::QueuedConnection);
}

}  // namespace pm
