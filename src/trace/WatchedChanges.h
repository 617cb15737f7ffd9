// The records of a watched session: its journal reduced against what the save recorded before
// it and the drives as they are now. Like the find, it leaves out the program directory (under
// each drive's name of it) and the backup folders at the top of the drives, and keeps to the
// drives the save walked. Runs on one thread: what exists now is looked up there.
#pragma once

#include <string>
#include <vector>

#include "platform/trace/WatchedCommand.h"
#include "trace/JournalReduction.h"
#include "trace/SnapshotPaths.h"

std::vector<TracedChange> WatchedChanges(const WatchedSession& session, const SnapshotPaths& before,
                                         const std::string& programDirectory);
