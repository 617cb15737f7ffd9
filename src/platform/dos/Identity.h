// Which host entry an OS/2 path names, independent of the name it is reached by: one host folder
// may lie below two drives' folders (C: mapped inside D:), and a file may have several hard links.
// Operations that must never act on certain entries (the program directory, the live profiles)
// compare identities instead of spellings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/Types.h"

struct EntryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The resolved host path. Drive folders are resolved when the machine boots and the resolver
    // never follows a link, so one host entry has one such path (bind mounts aside).
    std::string hostPath;

    bool SameEntry(const EntryIdentity& other) const {
        return device == other.device && inode == other.inode;
    }
    // Whether this entry lies below the folder `folder` (not the folder itself).
    bool LiesWithin(const EntryIdentity& folder) const;
};

// The identity of the entry `path` names, read without following a link; the errors of
// DosQueryPathInfo when there is none.
APIRET DosQueryEntryIdentity(std::string_view path, EntryIdentity* identity);
