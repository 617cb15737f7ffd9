#include "filesystem/DirectoryListing.h"

#include <algorithm>

#include "filesystem/DirectoryWalk.h"
#include "filesystem/UnreadFolders.h"
#include "platform/dos/Search.h"

namespace {

// As given in a walk of lowered names; ignoring ASCII case in one that keeps host spellings, which
// meets "\\OS2".
bool EndsWithOs2(std::string_view path, EntryStamps stamps) {
    constexpr std::string_view kSuffix = "\\os2";
    if (path.size() < kSuffix.size()) {
        return false;
    }
    char tail[kSuffix.size()];
    path.copy(tail, kSuffix.size(), path.size() - kSuffix.size());
    if (stamps != EntryStamps::Skip) {
        LowerAscii(tail);
    }
    return std::string_view(tail, kSuffix.size()) == kSuffix;
}

void AssignJoined(std::string& path, std::string_view directory, std::string_view name) {
    path.reserve(directory.size() + 1 + name.size());
    path.assign(directory).append(1, '\\').append(name);
}

constexpr std::size_t kSortKeyBytes = sizeof(DirectoryListing::Entry::sortKey);

std::uint64_t SortKey(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kSortKeyBytes; ++i) {
        const auto byte = i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
        key = (key << 8) | byte;
    }
    return key;
}

// Ascending by lowered name (unsigned bytes); names that differ only in letter case (SUB and sub,
// which a host may hold side by side) by their host spelling, so that every walk of the folder
// lists them in the same order whatever order the host reports them in.
bool InWalkOrder(const DirectoryListing& listing, const DirectoryListing::Entry& a,
                 const DirectoryListing::Entry& b) {
    if (a.sortKey != b.sortKey) {
        return a.sortKey < b.sortKey;
    }
    // Equal keys: a name shorter than the key equals the other name, since the padding is zero.
    if (a.nameLength > kSortKeyBytes && b.nameLength > kSortKeyBytes) {
        const int order =
            listing.Name(a).substr(kSortKeyBytes).compare(listing.Name(b).substr(kSortKeyBytes));
        if (order != 0) {
            return order < 0;
        }
    } else if (a.nameLength != b.nameLength) {
        return a.nameLength < b.nameLength;
    }
    return listing.HostName(a) < listing.HostName(b);
}

// Takes each name straight from the folder listing and lowers it in place.
class ListingSink final : public FolderEntrySink, public StampedEntrySink {
  public:
    explicit ListingSink(DirectoryListing& listing) : listing_(listing) {}

    // A folder's time moves with every entry added or removed below it, and those entries are
    // reported themselves: its stamp stays zero, so that a folder differs from its former self
    // only when it was a file before.
    void Add(std::string_view name, ULONG attributes, const EntryStamp& stamp) override {
        Add(name, attributes);
        listing_.entries.back().stampIndex =
            static_cast<std::uint32_t>(listing_.entryStamps.size());
        listing_.entryStamps.push_back((attributes & FILE_DIRECTORY) == 0 ? stamp : EntryStamp{});
    }

    void Add(std::string_view name, ULONG attributes) override {
        std::string& names = listing_.names;
        DirectoryListing::Entry entry;
        entry.nameOffset = static_cast<std::uint32_t>(names.size());
        entry.nameLength = static_cast<std::uint16_t>(name.size());
        entry.attributes = attributes;
        names.append(name);
        // A walk that reads stamps writes a snapshot of version 11, which keeps each name as the
        // host spells it: names that differ only in letter case are two entries there.
        const bool lowered = listing_.stamps == EntryStamps::Skip &&
                             LowerAscii(std::span(names).subspan(entry.nameOffset));
        entry.sortKey = SortKey(std::string_view(names).substr(entry.nameOffset));
        // The host spelling orders names that differ only in letter case, and names the folders
        // that are descended into.
        if (lowered) {
            entry.hostSpelled = true;
            names.append(name);
        }
        listing_.entries.push_back(entry);
    }

  private:
    DirectoryListing& listing_;
};

// Lists the directory that listing.path and listing.searchPath name.
void ListNamedDirectory(DirectoryListing& listing, ULONG mask) {
    listing.mask = EndsWithOs2(listing.path, listing.stamps) ? kSystemDirectoryMask : mask;
    listing.names.clear();
    listing.entries.clear();
    listing.entryStamps.clear();

    ListingSink sink(listing);
    const APIRET error = listing.stamps == EntryStamps::Read
                             ? ListFolderStamped(listing.searchPath, listing.mask, sink)
                             : ListFolder(listing.searchPath, listing.mask, sink);
    if (error != NO_ERROR) {
        listing.names.clear();
        listing.entries.clear();
        listing.entryStamps.clear();
        // A folder that went away holds nothing to miss; one that is there but unread does.
        if (error != ERROR_PATH_NOT_FOUND && listing.unread != nullptr) {
            listing.unread->Add(listing.path);
        }
        return;
    }

    // All paths of one listing share the directory, so comparing the names compares the paths.
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&listing](const DirectoryListing::Entry& a, const DirectoryListing::Entry& b) {
                  return InWalkOrder(listing, a, b);
              });
}

}  // namespace

void ListDirectory(DirectoryListing& listing, std::string_view path, std::string_view searchPath,
                   ULONG mask, UnreadFolders* unread, EntryStamps stamps) {
    listing.path.assign(path);
    listing.searchPath.assign(searchPath);
    listing.unread = unread;
    listing.stamps = stamps;
    ListNamedDirectory(listing, mask);
}

void ListSubdirectory(DirectoryListing& listing, const DirectoryListing& parent,
                      const DirectoryListing::Entry& entry) {
    AssignJoined(listing.path, parent.path, parent.Name(entry));
    AssignJoined(listing.searchPath, parent.searchPath, parent.HostName(entry));
    listing.unread = parent.unread;
    listing.stamps = parent.stamps;
    ListNamedDirectory(listing, parent.mask);
}
