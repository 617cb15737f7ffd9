#include "filesystem/DirectoryListing.h"

#include <algorithm>
#include <array>

#include "filesystem/DirectoryWalk.h"
#include "platform/dos/Search.h"

namespace {

bool EndsWithOs2(std::string_view path) {
    constexpr std::string_view kSuffix = "\\os2";
    return path.size() >= kSuffix.size() && path.substr(path.size() - kSuffix.size()) == kSuffix;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory).append(1, '\\').append(name);
    return path;
}

void AddEntry(DirectoryListing& listing, const FILEFINDBUF3& found) {
    const std::string& name = found.achName;
    DirectoryListing::Entry entry;
    entry.nameOffset = static_cast<std::uint32_t>(listing.names.size());
    entry.hostNameOffset = entry.nameOffset;
    entry.nameLength = static_cast<std::uint32_t>(name.size());
    entry.attributes = found.attrFile;
    listing.names.resize(entry.nameOffset + name.size());
    std::transform(name.begin(), name.end(), listing.names.begin() + entry.nameOffset, LowerAscii);
    // Only a directory that will be descended into needs its host spelling kept.
    if (entry.attributes == FILE_DIRECTORY &&
        listing.names.compare(entry.nameOffset, name.size(), name) != 0) {
        entry.hostNameOffset = static_cast<std::uint32_t>(listing.names.size());
        listing.names.append(name);
    }
    listing.entries.push_back(entry);
}

}  // namespace

DirectoryListing ListDirectory(std::string path, std::string hostPath, ULONG mask) {
    DirectoryListing listing;
    listing.mask = EndsWithOs2(path) ? kSystemDirectoryMask : mask;
    listing.path = std::move(path);
    listing.hostPath = std::move(hostPath);

    // Entries come in batches: one search call per few dozen entries instead of one per entry.
    std::array<FILEFINDBUF3, 64> found;
    HDIR search = HDIR_SYSTEM;
    ULONG count = found.size();
    if (DosFindFirst(JoinPath(listing.hostPath, "*"), &search, listing.mask, found.data(), &count,
                     FIL_STANDARD) != NO_ERROR) {
        return listing;
    }
    do {
        for (ULONG i = 0; i < count; ++i) {
            if (found[i].achName != "." && found[i].achName != "..") {
                AddEntry(listing, found[i]);
            }
        }
        count = found.size();
    } while (DosFindNext(search, found.data(), &count) == NO_ERROR);
    DosFindClose(search);

    // All paths of one listing share the directory, so comparing the names compares the paths.
    // Equal lowered names (host names that differ only in case) keep the order they were found in.
    std::stable_sort(
        listing.entries.begin(), listing.entries.end(),
        [&listing](const DirectoryListing::Entry& a, const DirectoryListing::Entry& b) {
            return listing.Name(a) < listing.Name(b);
        });
    return listing;
}

DirectoryListing ListSubdirectory(const DirectoryListing& parent,
                                  const DirectoryListing::Entry& entry) {
    return ListDirectory(JoinPath(parent.path, parent.Name(entry)),
                         JoinPath(parent.hostPath, parent.HostName(entry)), parent.mask);
}
