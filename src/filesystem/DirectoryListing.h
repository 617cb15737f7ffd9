// One directory of a walk, listed and sorted: the names in lower case, ascending by unsigned
// bytes (names equal in lower case by their host spelling), each with its attributes. The host
// spelling is kept beside the lowered name: it orders such names, and the search below a
// subdirectory must name the folder as the host stores it. A listing that reads stamps (a
// snapshot of version 11) keeps the names as the host spells them and sorts by those bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Search.h"
#include "platform/dos/Types.h"

class UnreadFolders;

// What a walk keeps of each entry besides its path. Skip: names lowered, as version 10 records
// them. Spelled: names as the host spells them (version 11), without a stat per file, which the
// snapshot of version 11 saves. Read: host spellings and each file's size, last write and last
// change (one stat per file), which the change scan of version 11 compares.
enum class EntryStamps { Skip, Spelled, Read };

struct DirectoryListing {
    struct Entry {
        // The first eight bytes of the lowered name, big-endian and padded with zero bytes
        // (which no name holds): comparing them orders most names without reading `names`.
        std::uint64_t sortKey = 0;
        std::uint32_t nameOffset = 0;  // lowered name in `names`
        std::uint32_t stampIndex = 0;  // in `entryStamps`, when the listing reads stamps
        std::uint16_t nameLength = 0;  // a host name is at most 255 bytes
        // The host spelling follows the lowered name in `names`; without it they are the same.
        bool hostSpelled = false;
        ULONG attributes = 0;
    };

    std::string path;        // the directory, lowered below the walked one
    std::string searchPath;  // the same OS/2 path with each name as the host spells it
    ULONG mask = 0;          // the find-attribute mask for this directory and those below it
    // Where this directory and those below it are counted when they cannot be read; none for a
    // walk that does not count them.
    UnreadFolders* unread = nullptr;
    EntryStamps stamps = EntryStamps::Skip;  // as handed down, like the mask
    std::string names;                       // all names, lowered and host-spelled, back to back
    std::vector<Entry> entries;
    // Only a listing that reads stamps fills these, in the order the host listed the entries:
    // kept out of `entries`, they cost a walk that does not read them nothing to sort.
    std::vector<EntryStamp> entryStamps;

    std::string_view Name(const Entry& entry) const {
        return std::string_view(names).substr(entry.nameOffset, entry.nameLength);
    }
    std::string_view HostName(const Entry& entry) const {
        const std::uint32_t offset = entry.nameOffset + (entry.hostSpelled ? entry.nameLength : 0);
        return std::string_view(names).substr(offset, entry.nameLength);
    }
    // Zero unless the listing reads stamps, and for every folder.
    EntryStamp Stamp(const Entry& entry) const {
        return stamps == EntryStamps::Read ? entryStamps[entry.stampIndex] : EntryStamp{};
    }
    // What the listing holds in memory, for bounding how many wait to be walked.
    std::size_t Bytes() const {
        return names.size() + entries.size() * sizeof(Entry) +
               entryStamps.size() * sizeof(EntryStamp);
    }
};

// Whether a walk descends into an entry with these attributes: every folder but a mount point
// (FILE_SYSTEM), whatever its other bits. A read-only folder left out of the save but walked by a
// later find would show every old entry inside as new, and invite its deletion.
inline bool IsWalkedFolder(ULONG attributes) {
    return (attributes & (FILE_DIRECTORY | FILE_SYSTEM)) == FILE_DIRECTORY;
}
inline bool IsWalkedInto(const DirectoryListing::Entry& entry) {
    return IsWalkedFolder(entry.attributes);
}

// Lists and sorts one directory into `listing`, whose buffers are reused: a walk lists tens of
// thousands of folders. A directory whose path ends in "\os2" is listed with mask 49, which it
// hands down. A directory that cannot be searched gives an empty listing; one that exists but
// cannot be read is added to `unread`, which is handed down too.
void ListDirectory(DirectoryListing& listing, std::string_view path, std::string_view searchPath,
                   ULONG mask, UnreadFolders* unread = nullptr,
                   EntryStamps stamps = EntryStamps::Skip);

// Lists the subdirectory `entry` of `parent` into `listing`, with the parent's mask, count and
// stamps.
void ListSubdirectory(DirectoryListing& listing, const DirectoryListing& parent,
                      const DirectoryListing::Entry& entry);
