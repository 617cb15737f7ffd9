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
    EntryWalk walk =
        WalkListing(ListDirectory(std::string(directory), std::string(directory), mask));
    // Helpers pay off once there is a second subtree to read while the first is consumed.
    if (!walk.stack_.empty()) {
        const auto& entries = walk.stack_.front().listing->entries;
        const auto subtrees =
            std::count_if(entries.begin(), entries.end(), [](const DirectoryListing::Entry& entry) {
                return entry.attributes == FILE_DIRECTORY;
            });
        if (subtrees >= 2) {
            walk.ahead_ =
                std::make_unique<SubtreeAhead>(*walk.stack_.front().listing, kWalkHelpers);
        }
    }
    return walk;
}

EntryWalk WalkListing(DirectoryListing listing) {
    EntryWalk walk;
    walk.Enter(std::move(listing));
    return walk;
}

void EntryWalk::Enter(DirectoryListing listing) {
    if (!listing.entries.empty()) {
        stack_.push_back({std::make_unique<DirectoryListing>(std::move(listing)), 0});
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
    while (!stack_.empty() && stack_.back().next == stack_.back().listing->entries.size()) {
        stack_.pop_back();
        pathPrefixOf_ = nullptr;
    }
    if (stack_.empty()) {
        return nullptr;
    }
    Level& level = stack_.back();
    const DirectoryListing& listing = *level.listing;
    const DirectoryListing::Entry& entry = listing.entries[level.next++];
    // Entries of one listing share their directory: only the name part of the path is rewritten.
    if (pathPrefixOf_ != &listing) {
        current_.path.assign(listing.path).append(1, '\\');
        pathPrefixOf_ = &listing;
    }
    current_.path.resize(listing.path.size() + 1);
    current_.path.append(listing.Name(entry));
    current_.attributes = entry.attributes;
    // Directories with any other attribute bit stay entries but are not descended into.
    if (entry.attributes == FILE_DIRECTORY) {
        if (ahead_) {
            inSubtree_ = true;  // only the top level is walked here
        } else {
            Enter(ListSubdirectory(listing, entry));  // `level` may move; `listing` does not
        }
    }
    return &current_;
}
