#include "filesystem/DirectoryWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "filesystem/DirectoryListing.h"
#include "filesystem/SubtreeAhead.h"

namespace {

// Two helpers read ahead while the caller consumes: on two cores the reading, not the
// consuming, is the larger part of a walk.
constexpr unsigned kWalkHelpers = 2;

// Where `a` and `b` first differ, or the shorter length. Paths in walk order share long
// prefixes, and a scan compares every entry twice: eight bytes at a time it is a fraction of
// a byte loop.
std::size_t CommonPrefixLength(std::string_view a, std::string_view b) {
    const std::size_t length = std::min(a.size(), b.size());
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= length; at += sizeof(std::uint64_t)) {
        std::uint64_t left;
        std::uint64_t right;
        std::memcpy(&left, a.data() + at, sizeof left);
        std::memcpy(&right, b.data() + at, sizeof right);
        if (left != right) {
            break;
        }
    }
    while (at < length && a[at] == b[at]) {
        ++at;
    }
    return at;
}

}  // namespace

bool WalkOrderLess(std::string_view a, std::string_view b) {
    const std::size_t at = CommonPrefixLength(a, b);
    if (at == a.size() || at == b.size()) {
        return at == a.size() && at != b.size();
    }
    const auto rank = [](char c) {
        return c == '\\' ? 0 : static_cast<int>(static_cast<unsigned char>(c)) + 1;
    };
    return rank(a[at]) < rank(b[at]);
}

EntryWalk::EntryWalk() = default;
EntryWalk::~EntryWalk() = default;
EntryWalk::EntryWalk(EntryWalk&& other) noexcept = default;
EntryWalk& EntryWalk::operator=(EntryWalk&& other) noexcept = default;

EntryWalk WalkDirectory(std::string_view directory, ULONG mask, UnreadFolders* unread,
                        EntryStamps stamps) {
    EntryWalk walk;
    walk.upper_ = UpperLevels::Read(directory, mask, unread, stamps);
    // Helpers pay off once there is a second subtree to read while the first is consumed.
    if (walk.upper_.subtrees().size() >= 2) {
        walk.ahead_ = std::make_unique<SubtreeAhead>(walk.upper_.subtrees(), kWalkHelpers, true);
    }
    walk.Enter(walk.upper_.root());
    return walk;
}

EntryWalk WalkListing(const DirectoryListing& parent, const DirectoryListing::Entry& subdirectory) {
    EntryWalk walk;
    DirectoryListing& listing = walk.ListingAt(0);
    ListSubdirectory(listing, parent, subdirectory);
    walk.Enter(listing);
    return walk;
}

void EntryWalk::ShareRemainder(unsigned helpers) {
    // A walk read from upper levels shares from its start or not at all.
    if (ahead_ || upper_.splitDepth() != 0) {
        return;
    }
    // What is left, in walk order: the rest of the innermost listing, then the rest of each
    // listing around it.
    std::vector<SubtreeRoot> subtrees;
    for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
        const auto& entries = level->listing->entries;
        for (std::size_t i = level->next; i < entries.size(); ++i) {
            if (IsWalkedInto(entries[i])) {
                subtrees.push_back({level->listing, &entries[i]});
            }
        }
    }
    if (subtrees.size() >= 2) {
        ahead_ = std::make_unique<SubtreeAhead>(std::move(subtrees), helpers, false);
        subtree_ = 0;
    }
}

DirectoryListing& EntryWalk::ListingAt(std::size_t depth) {
    while (read_.size() <= depth) {
        read_.push_back(std::make_unique<DirectoryListing>());
    }
    return *read_[depth];
}

void EntryWalk::Enter(const DirectoryListing& listing) {
    if (!listing.entries.empty()) {
        levels_.push_back({&listing, 0});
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
    while (!levels_.empty() && levels_.back().next == levels_.back().listing->entries.size()) {
        levels_.pop_back();
        pathPrefixOf_ = nullptr;
    }
    if (levels_.empty()) {
        return nullptr;
    }
    const std::size_t depth = levels_.size() - 1;
    const DirectoryListing& listing = *levels_.back().listing;
    const DirectoryListing::Entry& entry = listing.entries[levels_.back().next++];
    // Entries of one listing share their directory: only the name part of the path is rewritten.
    if (pathPrefixOf_ != &listing) {
        path_.assign(listing.path).append(1, '\\');
        pathPrefixOf_ = &listing;
    }
    path_.resize(listing.path.size() + 1);
    path_.append(listing.Name(entry));
    current_.path = path_;
    current_.attributes = entry.attributes;
    current_.stamp = listing.Stamp(entry);
    if (IsWalkedInto(entry)) {
        if (depth < upper_.splitDepth()) {
            Enter(upper_.ListingOf(entry));
        } else if (ahead_) {
            inSubtree_ = true;
        } else {
            DirectoryListing& below = ListingAt(depth + 1);
            ListSubdirectory(below, listing, entry);
            Enter(below);
        }
    }
    return &current_;
}
