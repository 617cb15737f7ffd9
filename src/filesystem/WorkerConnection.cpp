#include "filesystem/WorkerConnection.h"

#include <cstdlib>

#include "platform/pm/Messages.h"

WorkerConnection::WorkerConnection() : hab_(WinInitialize(0)) {
    if (hab_ == 0) {
        std::_Exit(1);
    }
    queue_ = WinCreateMsgQueue(hab_, 0);
    if (queue_ == 0) {
        WinTerminate(hab_);
        std::_Exit(1);
    }
}

WorkerConnection::~WorkerConnection() {
    WinDestroyMsgQueue(queue_);
    WinTerminate(hab_);
}
