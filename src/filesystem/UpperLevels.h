// The top levels of a walk, read before it starts, down to the first level with enough
// subdirectories to share among helper threads. A drive whose entries sit in one or a few large
// folders is then shared out by the folders below those, instead of one helper walking nearly
// the whole drive while the other idles.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "filesystem/DirectoryListing.h"

// A subtree to walk: a subdirectory entry of a listing.
struct SubtreeRoot {
    const DirectoryListing* parent = nullptr;
    const DirectoryListing::Entry* entry = nullptr;
};

class UpperLevels {
  public:
    UpperLevels() = default;

    // Lists `directory` with `mask`, then level by level every subdirectory below it, until a
    // level has enough subdirectories, none, or the levels grow too deep or too large.
    // Folders that cannot be read are added to `unread` (may be none). With EntryStamps::Read
    // every entry carries its stamp.
    static UpperLevels Read(std::string_view directory, ULONG mask, UnreadFolders* unread = nullptr,
                            EntryStamps stamps = EntryStamps::Skip);

    // The walked directory's listing.
    const DirectoryListing& root() const { return *listings_.front(); }
    // The level whose subdirectories are the subtrees: 0 for the walked directory's own.
    std::size_t splitDepth() const { return splitDepth_; }
    // The listing of a subdirectory entry in a listing above the split depth.
    const DirectoryListing& ListingOf(const DirectoryListing::Entry& entry) const {
        return *children_.at(&entry);
    }
    // The subdirectories of the split depth's listings, in walk order.
    const std::vector<SubtreeRoot>& subtrees() const { return subtrees_; }

  private:
    void CollectSubtrees(const DirectoryListing& listing, std::size_t depth);

    std::vector<std::unique_ptr<DirectoryListing>> listings_;  // the root first
    std::unordered_map<const DirectoryListing::Entry*, const DirectoryListing*> children_;
    std::size_t splitDepth_ = 0;
    std::vector<SubtreeRoot> subtrees_;
};
