#include "filesystem/DirectoryWalk.h"

#include <utility>

#include "filesystem/DirectoryListing.h"

EntryWalk::EntryWalk() = default;
EntryWalk::~EntryWalk() = default;
EntryWalk::EntryWalk(EntryWalk&& other) noexcept = default;
EntryWalk& EntryWalk::operator=(EntryWalk&& other) noexcept = default;

EntryWalk WalkDirectory(std::string_view directory, ULONG mask) {
    EntryWalk walk;
    walk.Enter(ListDirectory(std::string(directory), std::string(directory), mask));
    return walk;
}

void EntryWalk::Enter(DirectoryListing listing) {
    if (!listing.entries.empty()) {
        stack_.push_back({std::make_unique<DirectoryListing>(std::move(listing)), 0});
    }
}

const DirEntry* EntryWalk::Next() {
    while (!stack_.empty() && stack_.back().next == stack_.back().listing->entries.size()) {
        stack_.pop_back();
    }
    if (stack_.empty()) {
        return nullptr;
    }
    Level& level = stack_.back();
    const DirectoryListing& listing = *level.listing;
    const DirectoryListing::Entry& entry = listing.entries[level.next++];
    current_.path.assign(listing.path).append(1, '\\').append(listing.Name(entry));
    current_.attributes = entry.attributes;
    // Directories with any other attribute bit stay entries but are not descended into.
    if (entry.attributes == FILE_DIRECTORY) {
        Enter(ListSubdirectory(listing, entry));  // `level` may move; `listing` does not
    }
    return &current_;
}
