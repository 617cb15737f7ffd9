// The directory walker: lists a tree in walk order, the order that both the snapshot and the
// change scan rely on. The entries of one directory are sorted ascending by their lowered path
// (unsigned bytes); each directory whose attributes are exactly FILE_DIRECTORY is followed at once
// by everything below it. Entries come one at a time, so memory grows with the largest directory
// and the depth of the tree, never with the size of a drive. Running out of memory throws
// std::bad_alloc; the workers turn it into the fatal error box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Types.h"

struct DirEntry {
    std::string path;  // the walked directory unchanged, '\' and the entry's name in lower case
    ULONG attributes = 0;
};

// Find-attribute masks of the walks.
constexpr ULONG kFullScanMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM;           // 52
constexpr ULONG kQuickScanMask = MUST_HAVE_DIRECTORY | FILE_DIRECTORY;                  // 4112
constexpr ULONG kSystemDirectoryMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_READONLY;  // 49
constexpr ULONG kFilesOnlyMask = FILE_ARCHIVED | FILE_READONLY;                         // 33

// A walk in progress. A default-constructed walk has no entries.
class EntryWalk {
  public:
    // The next entry in walk order, or nullptr when the walk is done. The entry stays valid until
    // the next call.
    const DirEntry* Next();

  private:
    friend EntryWalk WalkDirectory(std::string_view directory, ULONG mask);

    // One entry of a listed directory. Lowering keeps the length, so the name as the host stores
    // it (needed to search below it) has the same length as the lowered one.
    struct ListedEntry {
        std::uint32_t nameOffset = 0;
        std::uint32_t hostNameOffset = 0;
        std::uint32_t nameLength = 0;
        ULONG attributes = 0;
    };
    // The sorted listing of one directory, consumed from `next` on.
    struct Listing {
        std::string path;      // lowered below the walked directory
        std::string hostPath;  // the same directory spelled as the host stores it
        ULONG mask = 0;        // the mask handed down to its subdirectories
        std::string names;     // all names of the listing, lowered and host-cased, back to back
        std::vector<ListedEntry> entries;
        std::size_t next = 0;
    };

    // Lists a directory onto the stack; pushes nothing when it cannot be searched or is empty.
    void Descend(std::string path, std::string hostPath, ULONG mask);

    std::vector<Listing> stack_;
    std::vector<Listing> spare_;  // listings done with, at most one per level
    DirEntry current_;
};

// Walks `directory` (no trailing backslash; "c:" for a drive's root) with the find-attribute
// mask. A directory whose path ends in "\os2" is listed with mask 49, and so is everything below
// it. A directory that cannot be searched gives no entries.
EntryWalk WalkDirectory(std::string_view directory, ULONG mask);
