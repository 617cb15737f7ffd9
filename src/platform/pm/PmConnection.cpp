/*
 * Both handles are nonzero after construction or both are zero, which is why the destructor tests
 * the queue alone.
 */
#include "platform/pm/PmConnection.h"

#include "platform/pm/Messages.h"

PmConnection::PmConnection() : hab_(WinInitialize(0)) {
    if (hab_ == 0) {
        return;
    }
    queue_ = WinCreateMsgQueue(hab_, 0);
    if (queue_ == 0) {
        WinTerminate(hab_);
        hab_ = 0;
    }
}

PmConnection::~PmConnection() {
    if (queue_ != 0) {
        WinDestroyMsgQueue(queue_);
        WinTerminate(hab_);
    }
}
