#include "filesystem/UpperLevels.h"

#include <algorithm>

namespace {

// Enough subtrees that two helpers taking them in turn finish close together.
constexpr std::size_t kSplitSubtrees = 32;
// The upper levels are read before any helper starts and held for the whole walk; these bound
// that time and memory (a level that would pass the bytes is not kept).
constexpr std::size_t kMaxSplitDepth = 4;
constexpr std::size_t kMaxUpperBytes = 4 << 20;

std::size_t CountWalkedInto(const std::vector<const DirectoryListing*>& listings) {
    std::size_t count = 0;
    for (const DirectoryListing* listing : listings) {
        count += std::count_if(listing->entries.begin(), listing->entries.end(), IsWalkedInto);
    }
    return count;
}

}  // namespace

UpperLevels UpperLevels::Read(std::string_view directory, ULONG mask, UnreadFolders* unread,
                              EntryStamps stamps) {
    UpperLevels levels;
    levels.listings_.push_back(std::make_unique<DirectoryListing>());
    ListDirectory(*levels.listings_.front(), directory, directory, mask, unread, stamps);

    std::vector<const DirectoryListing*> level = {levels.listings_.front().get()};
    std::size_t bytes = 0;
    while (levels.splitDepth_ < kMaxSplitDepth) {
        const std::size_t subdirectories = CountWalkedInto(level);
        if (subdirectories >= kSplitSubtrees || subdirectories == 0) {
            break;
        }
        const std::size_t kept = levels.listings_.size();
        std::vector<const DirectoryListing*> below;
        for (const DirectoryListing* listing : level) {
            for (const DirectoryListing::Entry& entry : listing->entries) {
                if (IsWalkedInto(entry) && bytes <= kMaxUpperBytes) {
                    auto child = std::make_unique<DirectoryListing>();
                    ListSubdirectory(*child, *listing, entry);
                    bytes += child->Bytes();
                    levels.children_.emplace(&entry, child.get());
                    below.push_back(child.get());
                    levels.listings_.push_back(std::move(child));
                }
            }
        }
        // A level too large to hold is dropped whole: the split stays one level up.
        if (bytes > kMaxUpperBytes) {
            for (const DirectoryListing* listing : level) {
                for (const DirectoryListing::Entry& entry : listing->entries) {
                    levels.children_.erase(&entry);
                }
            }
            levels.listings_.resize(kept);
            break;
        }
        level = std::move(below);
        ++levels.splitDepth_;
    }
    levels.CollectSubtrees(levels.root(), 0);
    return levels;
}

void UpperLevels::CollectSubtrees(const DirectoryListing& listing, std::size_t depth) {
    for (const DirectoryListing::Entry& entry : listing.entries) {
        if (!IsWalkedInto(entry)) {
            continue;
        }
        if (depth < splitDepth_) {
            CollectSubtrees(ListingOf(entry), depth + 1);
        } else {
            subtrees_.push_back({&listing, &entry});
        }
    }
}
