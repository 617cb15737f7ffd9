/*
 * Loads the snapshot's paths into one sorted vector and answers lookups by binary search. Both
 * searches compare with WalkOrderLess, so the order in which the reader delivers the paths must be
 * that same order.
 */
#include "trace/SnapshotPaths.h"

#include <algorithm>

#include "filesystem/DirectoryWalk.h"
#include "filesystem/SnapshotPathReader.h"

bool SnapshotPaths::Load(HWND owner, const std::string& programDirectory) {
    paths_.clear();
    const std::optional<SnapshotHeader> header = ReadSnapshotPaths(
        owner, programDirectory, [this](std::string_view path) { paths_.emplace_back(path); });
    if (!header) {
        return false;
    }
    // Reached only after a successful read; a failed one leaves the previous values here, so use
    // the object only after Load returned true.
    exactNames_ = HasEntryStamps(*header);
    driveMap_ = header->driveMap;
    return true;
}

bool SnapshotPaths::Holds(std::string_view path) const {
    const auto found = std::lower_bound(
        paths_.begin(), paths_.end(), path,
        [](const std::string& a, std::string_view b) { return WalkOrderLess(a, b); });
    return found != paths_.end() && *found == path;
}

std::vector<std::string> SnapshotPaths::Below(std::string_view folder) const {
    // In walk order what a folder holds follows it at once.
    auto entry = std::upper_bound(
        paths_.begin(), paths_.end(), folder,
        [](std::string_view a, const std::string& b) { return WalkOrderLess(a, b); });
    std::vector<std::string> below;
    // The size test keeps the index in range, and the backslash test tells children from siblings:
    // for "c:\a", "c:\a\x" is taken while "c:\ab" ends the loop.
    for (; entry != paths_.end() && entry->size() > folder.size() && entry->starts_with(folder) &&
           (*entry)[folder.size()] == '\\';
         ++entry) {
        below.push_back(*entry);
    }
    return below;
}
