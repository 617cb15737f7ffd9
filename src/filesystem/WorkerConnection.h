// The window-system connection of a file-system worker thread: an anchor block and a message
// queue of its own for as long as the object lives. A thread that cannot connect ends the whole
// process at once with exit code 1.
#pragma once

#include "platform/pm/Types.h"

class WorkerConnection {
  public:
    WorkerConnection();
    WorkerConnection(const WorkerConnection&) = delete;
    WorkerConnection& operator=(const WorkerConnection&) = delete;
    ~WorkerConnection();

  private:
    HAB hab_ = 0;
    HMQ queue_ = 0;
};
