// The owning handle of a thread's connection to the window layer: its anchor block and message
// queue, made and released as a pair, so that no caller pairs them by hand on each path.
#pragma once

#include "platform/pm/Types.h"

// WinInitialize, then WinCreateMsgQueue, when the object is made; WinDestroyMsgQueue, then
// WinTerminate, when it goes. When the queue cannot be made the anchor block is released at once
// and Connected() is false.
class PmConnection {
  public:
    PmConnection();
    PmConnection(const PmConnection&) = delete;
    PmConnection& operator=(const PmConnection&) = delete;
    ~PmConnection();

    bool Connected() const { return queue_ != 0; }
    HAB hab() const { return hab_; }
    HMQ queue() const { return queue_; }

  private:
    HAB hab_ = 0;
    HMQ queue_ = 0;
};
