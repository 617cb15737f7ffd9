// The window-system connection of a file-system worker thread: an anchor block and a message
// queue of its own for as long as the object lives. A thread that cannot connect ends the whole
// process at once with exit code 1.
#pragma once

#include "platform/pm/PmConnection.h"

class WorkerConnection {
  public:
    WorkerConnection();

  private:
    PmConnection connection_;
};
