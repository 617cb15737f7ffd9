#include "trace/JournalReduction.h"

#include <algorithm>
#include <unordered_map>

#include "filesystem/DirectoryWalk.h"

namespace {

struct Trail {
    bool byTree = false;
    bool byOthers = false;
};

using Trails = std::unordered_map<std::string, Trail>;

void Mark(Trails& trails, const std::string& path, bool byTree) {
    Trail& trail = trails[path];
    (byTree ? trail.byTree : trail.byOthers) = true;
}

// What a record kind the path gets from its states; 0 when it has none (made and removed again
// within the session, or named by an event that changed nothing the states show).
char KindOf(const std::string& path, const EntryStates& states) {
    const bool before = states.existedBefore(path);
    const bool now = states.existsNow(path);
    if (now) {
        return before ? 'c' : 'n';
    }
    return before ? 'd' : 0;
}

}  // namespace

std::vector<TracedChange> ReduceJournal(const std::vector<JournalEvent>& journal,
                                        const ProcessTree& tree, const EntryStates& states) {
    Trails trails;
    for (const JournalEvent& event : journal) {
        const bool byTree = tree.Holds(event.pid);
        Mark(trails, event.path, byTree);
        if (!event.folder) {
            continue;
        }
        // The entries inside a moved folder give no events of their own, and those of a folder
        // made or removed between two reads of the recorder may have come without a path.
        if ((event.mask & (kEntryDeleted | kEntryMovedFrom)) != 0) {
            for (const std::string& below : states.heldBefore(event.path)) {
                Mark(trails, below, byTree);
            }
        }
        if ((event.mask & (kEntryCreated | kEntryMovedTo)) != 0) {
            for (const std::string& below : states.heldNow(event.path)) {
                Mark(trails, below, byTree);
            }
        }
    }
    std::vector<TracedChange> changes;
    for (const auto& [path, trail] : trails) {
        if (const char kind = KindOf(path, states)) {
            changes.push_back({kind, path, trail.byTree});
        }
    }
    std::sort(changes.begin(), changes.end(), [](const TracedChange& a, const TracedChange& b) {
        return WalkOrderLess(a.path, b.path);
    });
    return changes;
}
