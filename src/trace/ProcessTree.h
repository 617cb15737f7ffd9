// Which processes belong to the watched command's tree, told from the fork log: the command
// itself and every process forked by a member, however it detached itself later (setsid, a double
// fork). A pid the kernel gives again after a member exited is still taken for a member.
#pragma once

#include <unordered_set>

class ProcessTree {
  public:
    explicit ProcessTree(int root) : members_{root} {}

    // One fork of the log, in the order the log gave them.
    void Forked(int parent, int child);
    bool Holds(int pid) const { return members_.contains(pid); }

  private:
    std::unordered_set<int> members_;
};
