// The reduction of a session's journal to the records a find writes: per path, whether it is new,
// changed or removed, and whether the watched process tree or another process did it. Nothing here
// asks the host: the entries' states before and after the session come from `EntryStates`.
//
// A path's record follows from its state before and after, once any event has named it: there
// now and not before is new, there before and not now is removed, there both times is changed
// (merged CREATE|DELETE events are read so: replaced, judged by the states). A folder moved away
// or removed takes what it held before with it, a folder moved in or made brings what it holds
// now: a rename is a removal and a creation, also across the edge of the watched drives, and the
// entries of a folder whose events the recorder could not place are still judged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace/Journal.h"
#include "trace/ProcessTree.h"

struct EntryStates {
    std::function<bool(std::string_view path)> existedBefore;
    // The paths below a folder before the session (not the folder itself).
    std::function<std::vector<std::string>(std::string_view folder)> heldBefore;
    std::function<bool(std::string_view path)> existsNow;
    std::function<std::vector<std::string>(std::string_view folder)> heldNow;
};

struct TracedChange {
    char kind = 'n';  // 'n' new, 'c' changed, 'd' removed: the kinds of DIFFDATA.DAT
    std::string path;
    // Done by the watched tree; false when only other processes named the path (listed apart,
    // never taken back with the installation).
    bool inTree = true;

    bool operator==(const TracedChange&) const = default;
};

// The records in walk order.
std::vector<TracedChange> ReduceJournal(const std::vector<JournalEvent>& journal,
                                        const ProcessTree& tree, const EntryStates& states);
