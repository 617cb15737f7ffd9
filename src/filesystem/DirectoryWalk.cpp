#include "filesystem/DirectoryWalk.h"

#include <algorithm>
#include <utility>

#include "platform/dos/Search.h"

namespace {

bool EndsWithOs2(std::string_view path) {
    constexpr std::string_view kSuffix = "\\os2";
    return path.size() >= kSuffix.size() && path.substr(path.size() - kSuffix.size()) == kSuffix;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory).append(1, '\\').append(name);
    return path;
}

}  // namespace

EntryWalk WalkDirectory(std::string_view directory, ULONG mask) {
    EntryWalk walk;
    walk.Descend(std::string(directory), std::string(directory), mask);
    return walk;
}

void EntryWalk::Descend(std::string path, std::string hostPath, ULONG mask) {
    // A listing done with lends its buffers to the next one: no allocation per directory.
    Listing listing;
    if (!spare_.empty()) {
        listing = std::move(spare_.back());
        spare_.pop_back();
        listing.names.clear();
        listing.entries.clear();
        listing.next = 0;
    }
    listing.mask = EndsWithOs2(path) ? kSystemDirectoryMask : mask;

    HDIR search = HDIR_SYSTEM;
    FILEFINDBUF3 found;
    ULONG count = 1;
    if (DosFindFirst(JoinPath(hostPath, "*"), &search, listing.mask, &found, &count,
                     FIL_STANDARD) != NO_ERROR) {
        return;
    }
    do {
        const std::string& name = found.achName;
        if (count == 0 || name == "." || name == "..") {
            continue;
        }
        ListedEntry entry;
        entry.nameOffset = static_cast<std::uint32_t>(listing.names.size());
        entry.hostNameOffset = entry.nameOffset;
        entry.nameLength = static_cast<std::uint32_t>(name.size());
        entry.attributes = found.attrFile;
        listing.names.append(name);
        std::transform(listing.names.begin() + entry.nameOffset, listing.names.end(),
                       listing.names.begin() + entry.nameOffset, LowerAscii);
        // Only a directory that will be descended into needs its host spelling kept.
        if (entry.attributes == FILE_DIRECTORY &&
            listing.names.compare(entry.nameOffset, name.size(), name) != 0) {
            entry.hostNameOffset = static_cast<std::uint32_t>(listing.names.size());
            listing.names.append(name);
        }
        listing.entries.push_back(entry);
        count = 1;
    } while (DosFindNext(search, &found, &count) == NO_ERROR);
    DosFindClose(search);

    if (listing.entries.empty()) {
        spare_.push_back(std::move(listing));
        return;
    }
    // All paths of one listing share the directory, so comparing the names compares the paths.
    // Equal lowered names (host names that differ only in case) keep the order they were found in.
    const std::string& names = listing.names;
    std::stable_sort(listing.entries.begin(), listing.entries.end(),
                     [&names](const ListedEntry& a, const ListedEntry& b) {
                         return std::string_view(names).substr(a.nameOffset, a.nameLength) <
                                std::string_view(names).substr(b.nameOffset, b.nameLength);
                     });
    listing.path = std::move(path);
    listing.hostPath = std::move(hostPath);
    stack_.push_back(std::move(listing));
}

const DirEntry* EntryWalk::Next() {
    while (!stack_.empty() && stack_.back().next == stack_.back().entries.size()) {
        spare_.push_back(std::move(stack_.back()));
        stack_.pop_back();
    }
    if (stack_.empty()) {
        return nullptr;
    }
    Listing& listing = stack_.back();
    const ListedEntry& entry = listing.entries[listing.next++];
    const std::string_view names(listing.names);
    current_.path.assign(listing.path)
        .append(1, '\\')
        .append(names.substr(entry.nameOffset, entry.nameLength));
    current_.attributes = entry.attributes;
    // Directories with any other attribute bit stay entries but are not descended into.
    if (entry.attributes == FILE_DIRECTORY) {
        std::string hostPath =
            JoinPath(listing.hostPath, names.substr(entry.hostNameOffset, entry.nameLength));
        const ULONG mask = listing.mask;  // `listing` may move when the stack grows
        Descend(current_.path, std::move(hostPath), mask);
    }
    return &current_;
}
