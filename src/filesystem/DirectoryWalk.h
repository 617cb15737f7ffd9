// The directory walker: lists a tree in walk order, the order that both the snapshot and the
// change scan rely on. The entries of one directory are sorted ascending by their path (unsigned
// bytes), lowered unless the walk reads stamps; each directory but a mount point is followed at
// once by everything below it. Entries come one at a time, so memory grows with the largest
// directory and the depth of the tree, never with the size of a drive. Helper threads walk the next
// subtrees below the top levels while the caller consumes one. Running out of memory throws
// std::bad_alloc; the workers turn it into the fatal error box.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filesystem/DirectoryListing.h"
#include "filesystem/UpperLevels.h"
#include "platform/dos/Types.h"

// The lowering of walked paths, in place: the bytes 'A' to 'Z' become 'a' to 'z', every other
// byte (code page 850 letters included) stays as it is. Tells whether any byte changed. Written
// without branches so that the compiler vectorises it: every name of a walk passes through here.
inline bool LowerAscii(std::span<char> text) {
    unsigned char changed = 0;
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const auto upper = static_cast<unsigned char>(static_cast<unsigned char>(byte - 'A') < 26);
        c = static_cast<char>(byte | (upper << 5));
        changed |= upper;
    }
    return changed != 0;
}

// True when `a` comes before `b` in walk order: byte by byte as unsigned values, with '\' before
// every other byte, the shorter first when one begins the other. A directory thus comes before
// what it holds, and what it holds before its siblings.
bool WalkOrderLess(std::string_view a, std::string_view b);

struct DirEntry {
    // The walked directory unchanged, '\' and the entry's name: in lower case, or as the host
    // spells it in a walk that reads stamps.
    std::string_view path;
    ULONG attributes = 0;
    EntryStamp stamp;  // size and last write when the walk reads them; a folder's stays zero
};

// Find-attribute masks of the walks.
constexpr ULONG kFullScanMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_SYSTEM;           // 52
constexpr ULONG kQuickScanMask = MUST_HAVE_DIRECTORY | FILE_DIRECTORY;                  // 4112
constexpr ULONG kSystemDirectoryMask = FILE_ARCHIVED | FILE_DIRECTORY | FILE_READONLY;  // 49
constexpr ULONG kFilesOnlyMask = FILE_ARCHIVED | FILE_READONLY;                         // 33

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

    // Shares what is left of this walk with `helpers` helper threads: each subdirectory not yet
    // walked becomes a subtree they read ahead, and the entries still come in walk order. For a
    // walk on one thread that turns out to hold most of the work. Does nothing when the walk
    // has helpers already, was read from upper levels, or has fewer than two subdirectories left.
    void ShareRemainder(unsigned helpers);

  private:
    friend EntryWalk WalkDirectory(std::string_view directory, ULONG mask, UnreadFolders* unread,
                                   EntryStamps stamps);
    friend EntryWalk WalkListing(const DirectoryListing& parent,
                                 const DirectoryListing::Entry& subdirectory);

    struct Level {
        const DirectoryListing* listing = nullptr;
        std::size_t next = 0;
    };

    // Steps into a listing, unless it is empty.
    void Enter(const DirectoryListing& listing);
    // The listing that a folder at `depth` below the upper levels is read into: each depth keeps
    // one, so the next folder there reuses its buffers.
    DirectoryListing& ListingAt(std::size_t depth);

    // Above their split depth the listings were read before the walk; below the subtrees come
    // from the helpers, when there are any. The helpers read the upper listings, and after
    // ShareRemainder the listings this walk read itself, so they are declared after both and
    // end first.
    UpperLevels upper_;
    std::vector<std::unique_ptr<DirectoryListing>> read_;
    std::unique_ptr<SubtreeAhead> ahead_;
    std::vector<Level> levels_;  // the folders being walked, the walked directory first
    std::size_t subtree_ = 0;    // the next subtree to take from the helpers
    bool inSubtree_ = false;
    DirEntry current_;
    std::string path_;                                // what current_.path shows
    const DirectoryListing* pathPrefixOf_ = nullptr;  // whose directory path_ begins with
};

// Walks `directory` (no trailing backslash; "c:" for a drive's root) with the find-attribute
// mask. A directory whose path ends in "\os2" is listed with mask 49, and so is everything below
// it. A directory that cannot be searched gives no entries; the folders of the tree that exist but
// cannot be read are added to `unread` when one is given, and the walk goes on without them.
// With EntryStamps::Read every entry carries its stamp.
EntryWalk WalkDirectory(std::string_view directory, ULONG mask, UnreadFolders* unread = nullptr,
                        EntryStamps stamps = EntryStamps::Skip);

// Walks below the subdirectory `subdirectory` of a listing, on the calling thread alone.
EntryWalk WalkListing(const DirectoryListing& parent, const DirectoryListing::Entry& subdirectory);
