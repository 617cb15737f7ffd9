#include "filesystem/DirectoryWalk.h"

#include <algorithm>
#include <utility>

#include "filesystem/DirectoryListing.h"
#include "filesystem/SubtreeAhead.h"

namespace {

// Two helpers read ahead while the caller consumes: on two cores the reading, not the
// consuming, is the larger part of a walk.
constexpr unsigned kWalkHelpers = 2;

}  // namespace

EntryWalk::EntryWalk() = default;
EntryWalk::~EntryWalk() = default;
EntryWalk::EntryWalk(EntryWalk&& other) noexcept = default;
EntryWalk& EntryWalk::operator=(EntryWalk&& other) noexcept = default;

EntryWalk WalkDirectory(std::string_view directory, ULONG mask) {
    EntryWalk walk;
    ListDirectory(walk.NextLevel(), directory, directory, mask);
    walk.EnterNextLevel();
    // Helpers pay off once there is a second subtree to read while the first is consumed.
    if (walk.depth_ != 0) {
        const DirectoryListing& top = *walk.levels_.front().listing;
        const auto subtrees = std::count_if(top.entries.begin(), top.entries.end(),
                                            [](const DirectoryListing::Entry& entry) {
                                                return entry.attributes == FILE_DIRECTORY;
                                            });
        if (subtrees >= 2) {
            walk.ahead_ = std::make_unique<SubtreeAhead>(top, kWalkHelpers);
        }
    }
    return walk;
}

EntryWalk WalkListing(const DirectoryListing& parent, const DirectoryListing::Entry& subdirectory) {
    EntryWalk walk;
    ListSubdirectory(walk.NextLevel(), parent, subdirectory);
    walk.EnterNextLevel();
    return walk;
}

DirectoryListing& EntryWalk::NextLevel() {
    if (depth_ == levels_.size()) {
        levels_.push_back({std::make_unique<DirectoryListing>(), 0});
    }
    return *levels_[depth_].listing;
}

void EntryWalk::EnterNextLevel() {
    Level& level = levels_[depth_];
    if (!level.listing->entries.empty()) {
        level.next = 0;
        ++depth_;
        pathPrefixOf_ = nullptr;
    }
}

const DirEntry* EntryWalk::Next() {
    if (inSubtree_) {
        pathPrefixOf_ = nullptr;
        if (ahead_->Next(subtree_, current_)) {
            return &current_;
        }
        inSubtree_ = false;
        ++subtree_;
    }
    while (depth_ != 0 && levels_[depth_ - 1].next == levels_[depth_ - 1].listing->entries.size()) {
        --depth_;
        pathPrefixOf_ = nullptr;
    }
    if (depth_ == 0) {
        return nullptr;
    }
    Level& level = levels_[depth_ - 1];
    const DirectoryListing& listing = *level.listing;
    const DirectoryListing::Entry& entry = listing.entries[level.next++];
    // Entries of one listing share their directory: only the name part of the path is rewritten.
    if (pathPrefixOf_ != &listing) {
        path_.assign(listing.path).append(1, '\\');
        pathPrefixOf_ = &listing;
    }
    path_.resize(listing.path.size() + 1);
    path_.append(listing.Name(entry));
    current_.path = path_;
    current_.attributes = entry.attributes;
    // Directories with any other attribute bit stay entries but are not descended into.
    if (entry.attributes == FILE_DIRECTORY) {
        if (ahead_) {
            inSubtree_ = true;  // only the top level is walked here
        } else {
            // `level` may move when the levels grow; the listings themselves do not.
            ListSubdirectory(NextLevel(), listing, entry);
            EnterNextLevel();
        }
    }
    return &current_;
}
