#include "filesystem/UpperLevels.h"

#include <algorithm>

namespace {

// Enough subtrees that two helpers taking them in turn finish close together.
constexpr std::size_t kSplitSubtrees = 32;
// Reading the upper levels happens before any helper starts; these bound that time and memory.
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

UpperLevels UpperLevels::Read(std::string_view directory, ULONG mask) {
    UpperLevels levels;
    levels.listings_.push_back(std::make_unique<DirectoryListing>());
    ListDirectory(*levels.listings_.front(), directory, directory, mask);

    std::vector<const DirectoryListing*> level = {levels.listings_.front().get()};
    std::size_t bytes = level.front()->Bytes();
    for (;;) {
        const std::size_t subdirectories = CountWalkedInto(level);
        if (subdirectories >= kSplitSubtrees || subdirectories == 0 ||
            levels.splitDepth_ == kMaxSplitDepth || bytes > kMaxUpperBytes) {
            break;
        }
        std::vector<const DirectoryListing*> below;
        for (const DirectoryListing* listing : level) {
            for (const DirectoryListing::Entry& entry : listing->entries) {
                if (IsWalkedInto(entry)) {
                    auto child = std::make_unique<DirectoryListing>();
                    ListSubdirectory(*child, *listing, entry);
                    bytes += child->Bytes();
                    levels.children_.emplace(&entry, child.get());
                    below.push_back(child.get());
                    levels.listings_.push_back(std::move(child));
                }
            }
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
