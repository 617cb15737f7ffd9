// The directory walker: lists a tree in walk order, the order that both the snapshot and the
// change scan rely on. The entries of one directory are sorted ascending by their lowered path
// (unsigned bytes); each directory whose attributes are exactly FILE_DIRECTORY is followed at once
// by everything below it. Entries come one at a time, so memory grows with the largest directory
// and the depth of the tree, never with the size of a drive. Helper threads walk the next
// subtrees of the top directory while the caller consumes one. Running out of memory throws
// std::bad_alloc; the workers turn it into the fatal error box.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Types.h"

// The lowering of walked paths: the bytes 'A' to 'Z' become 'a' to 'z', every other byte (code
// page 850 letters included) stays as it is.
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct DirEntry {
    std::string path;  // the walked directory unchanged, '\' and the entry's name in lower case
    ULONG attributes = 0;
};

// Find-attribute masks of the walks.
constexpr ULONG kFullScanMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM;           // 52
constexpr ULONG kQuickScanMask = MUST_HAVE_DIRECTORY | FILE_DIRECTORY;                  // 4112
constexpr ULONG kSystemDirectoryMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_READONLY;  // 49
constexpr ULONG kFilesOnlyMask = FILE_ARCHIVED | FILE_READONLY;                         // 33

struct DirectoryListing;
class SubtreeAhead;

// A walk in progress. A default-constructed walk has no entries.
class EntryWalk {
  public:
    EntryWalk();
    ~EntryWalk();
    EntryWalk(EntryWalk&& other) noexcept;
    EntryWalk& operator=(EntryWalk&& other) noexcept;

    // The next entry in walk order, or nullptr when the walk is done. The entry stays valid until
    // the next call.
    const DirEntry* Next();

  private:
    friend EntryWalk WalkDirectory(std::string_view directory, ULONG mask);
    friend EntryWalk WalkListing(DirectoryListing listing);

    struct Level {
        std::unique_ptr<DirectoryListing> listing;
        std::size_t next = 0;
    };

    // Walks into a listing that has entries.
    void Enter(DirectoryListing listing);

    std::vector<Level> stack_;
    // With helpers, the top directory's subtrees come from them; declared after the stack, whose
    // top listing they read, so that they end first.
    std::unique_ptr<SubtreeAhead> ahead_;
    std::size_t subtree_ = 0;  // the next subtree to take from the helpers
    bool inSubtree_ = false;
    DirEntry current_;
    const DirectoryListing* pathPrefixOf_ = nullptr;  // whose directory current_.path begins with
};

// Walks `directory` (no trailing backslash; "c:" for a drive's root) with the find-attribute
// mask. A directory whose path ends in "\os2" is listed with mask 49, and so is everything below
// it. A directory that cannot be searched gives no entries.
EntryWalk WalkDirectory(std::string_view directory, ULONG mask);

// Walks below a directory already listed, on the calling thread alone.
EntryWalk WalkListing(DirectoryListing listing);
