// Watching a command on the host: the narrow interface between the watch and the kernel. The
// command runs as a child while a recorder takes down what happens on the file systems of the
// drives and a fork log which process forked which. The session ends when the last process of
// the command's tree has exited (a detached grandchild too, which this process then reaps), plus
// a grace time for what the tree handed to others.
#pragma once

#include <string>
#include <vector>

#include "platform/trace/ForkLog.h"
#include "platform/trace/Journal.h"

struct WatchedSession {
    std::vector<JournalEvent> journal;  // below the drives' folders, as OS/2 paths
    std::vector<Fork> forks;            // every fork on the host meanwhile, in order
    int root = 0;                       // the command's process
    int exitStatus = 0;                 // the command's: its exit code, or 128 + its signal
    bool overflowed = false;            // the recorder's queue overflowed: events are missing
    bool forksLost = false;             // the fork log lost forks: some events may count as others'
    std::size_t unplaced = 0;           // events on the file systems whose folder stayed unknown
};

// What this host lacks for a watch, in a sentence; empty when nothing.
std::string WatchUnavailable();

// Runs `command` (argv; the program is looked up in PATH) under watch on the drives `letters`
// (upper case) of the machine in force. False, saying why in `error`, when the watch or the command
// could not start; `session.exitStatus` is 127 when the program could not be run.
bool WatchCommand(const std::vector<std::string>& command, const std::string& letters,
                  double graceSeconds, WatchedSession& session, std::string& error);
