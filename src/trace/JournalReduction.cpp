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

// The folders whose entries the states must list: each once, and none below another of the same
// side, since a listing holds everything below its folder (a tar makes thousands of folders, each
// inside the one before).
class FolderListings {
  public:
    void Add(const std::string& folder, bool byTree) { folders_.emplace_back(folder, byTree); }

    template <typename Lister>
    void MarkHeld(Trails& trails, Lister list) {
        std::sort(folders_.begin(), folders_.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second : WalkOrderLess(a.first, b.first);
        });
        const std::pair<std::string, bool>* listed = nullptr;
        for (const auto& folder : folders_) {
            if (listed != nullptr && listed->second == folder.second &&
                IsSameOrBelow(folder.first, listed->first)) {
                continue;
            }
            listed = &folder;
            for (const std::string& below : list(folder.first)) {
                Mark(trails, below, folder.second);
            }
        }
    }

  private:
    static bool IsSameOrBelow(std::string_view path, std::string_view folder) {
        return path.starts_with(folder) &&
               (path.size() == folder.size() || path[folder.size()] == '\\');
    }

    std::vector<std::pair<std::string, bool>> folders_;
};

}  // namespace

std::vector<TracedChange> ReduceJournal(const std::vector<JournalEvent>& journal,
                                        const ProcessTree& tree, const EntryStates& states) {
    Trails trails;
    FolderListings gone;
    FolderListings made;
    for (const JournalEvent& event : journal) {
        const bool byTree = tree.Holds(event.pid);
        Mark(trails, event.path, byTree);
        // The entries inside a moved folder give no events of their own, and those of a folder
        // made or removed between two reads of the recorder may have come without a path.
        if (event.folder && (event.mask & (kEntryDeleted | kEntryMovedFrom)) != 0) {
            gone.Add(event.path, byTree);
        }
        if (event.folder && (event.mask & (kEntryCreated | kEntryMovedTo)) != 0) {
            made.Add(event.path, byTree);
        }
    }
    gone.MarkHeld(trails, states.heldBefore);
    made.MarkHeld(trails, states.heldNow);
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
