// The fork log of a watched session: every process forked on the host while it runs, from the
// proc connector (netlink), so that each recorded event can be put in or outside the watched
// command's tree even when its process was gone before the event was read. Started before the
// command is forked.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/detail/UniqueFd.h"

struct Fork {
    int parent = 0;  // thread group ids: processes, not threads
    int child = 0;
};

class ForkLog {
  public:
    ForkLog() = default;
    ~ForkLog();
    ForkLog(const ForkLog&) = delete;
    ForkLog& operator=(const ForkLog&) = delete;

    // Subscribes to the proc connector and starts reading; false, saying why, when it refuses.
    bool Start(std::string& error);
    // Reads what is still queued and stops; the forks in the order the kernel sent them.
    std::vector<Fork> Finish();
    // The socket's buffer ran over: forks are missing.
    bool Lost() const { return lost_; }

  private:
    void ReadLoop();
    // Handles what one receive brought; false when nothing was waiting.
    bool Receive();
    void Subscribe(bool listen);

    dos::UniqueFd socket_;
    std::thread reader_;
    std::atomic<bool> stopping_{false};
    std::vector<Fork> forks_;
    bool lost_ = false;
};
