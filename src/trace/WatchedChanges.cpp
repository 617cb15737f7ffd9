#include "trace/WatchedChanges.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_set>

#include "core/WorkFiles.h"
#include "filesystem/DirectoryWalk.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"

namespace {

// Whether the find would leave `path` out: in the program directory under any of its names, in
// a drive's backup folder, or on a drive the save did not walk.
class LeftOut {
  public:
    LeftOut(const std::string& programDirectory, const SnapshotPaths& before)
        : driveMap_(before.driveMap()) {
        directories_.push_back(programDirectory);
        for (std::string& name : OtherDriveSpellings(programDirectory)) {
            directories_.push_back(std::move(name));
        }
    }

    bool operator()(std::string_view path) const {
        const char letter = static_cast<char>(path.front() & ~0x20);
        if (letter < 'A' || letter > 'Z' || (driveMap_ & (1UL << (letter - 'A'))) == 0 ||
            InDriveBackupFolder(path)) {
            return true;
        }
        return std::any_of(
            directories_.begin(), directories_.end(),
            [&](const std::string& directory) { return IsPathOrBelow(path, directory, true); });
    }

  private:
    ULONG driveMap_;
    std::vector<std::string> directories_;
};

}  // namespace

std::vector<TracedChange> WatchedChanges(const WatchedSession& session, const SnapshotPaths& before,
                                         const std::string& programDirectory) {
    ProcessTree tree(session.root);
    for (const Fork& fork : session.forks) {
        tree.Forked(fork.parent, fork.child);
    }
    const bool exact = before.exactNames();
    // Paths as the walk spells them: the drive letter in lower case, and with a snapshot of
    // lowered names (version 10) every name lowered, as the find compares them.
    std::vector<JournalEvent> journal = session.journal;
    for (JournalEvent& event : journal) {
        LowerAscii(std::span(event.path).first(exact ? 1 : event.path.size()));
    }
    std::optional<ExactSpelling> spelledExactly;
    if (exact) {
        spelledExactly.emplace();
    }
    // What the listings of new folders showed exists: most paths of an installation are asked
    // about once more, and a lookup through the platform resolves each name of the path.
    std::unordered_set<std::string> listedNow;
    const EntryStates states{[&before](std::string_view path) { return before.Holds(path); },
                             [&before](std::string_view folder) { return before.Below(folder); },
                             [&listedNow](std::string_view path) {
                                 FILESTATUS3 info;
                                 return listedNow.contains(std::string(path)) ||
                                        DosQueryPathInfo(path, FIL_STANDARD, &info) == NO_ERROR;
                             },
                             [exact, &listedNow](std::string_view folder) {
                                 std::vector<std::string> held;
                                 EntryWalk walk =
                                     WalkDirectory(folder, kFullScanMask, nullptr,
                                                   exact ? EntryStamps::Read : EntryStamps::Skip);
                                 while (const DirEntry* entry = walk.Next()) {
                                     held.emplace_back(entry->path);
                                     listedNow.emplace(entry->path);
                                 }
                                 return held;
                             }};
    std::vector<TracedChange> changes = ReduceJournal(journal, tree, states);
    const LeftOut leftOut(programDirectory, before);
    std::erase_if(changes, [&leftOut](const TracedChange& change) { return leftOut(change.path); });
    return changes;
}
