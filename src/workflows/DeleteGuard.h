// What the delete never removes, whatever DIFFDATA.DAT says (it may be damaged, stale, or list the
// program directory under another drive's name): an entry that DIRDATA.DAT holds, since it was
// there before the installation; the program directory and everything in it; the live profiles
// and CONFIG.SYS. Entries are recognised by their host identity, under whatever name they are
// reached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Identity.h"
#include "platform/pm/Types.h"

class DeleteGuard {
  public:
    // Reads DIRDATA.DAT once, start to end, and the identities of the protected entries. False
    // when the snapshot cannot be read whole: its file message has been shown, and the delete,
    // which cannot tell old entries from new ones, must not act.
    bool Load(HWND owner, const std::string& programDirectory);

    // Why `path` must not be deleted: the text that follows the path in the message; empty when
    // it may be.
    std::string_view Refusal(std::string_view path) const;

    // Whether the folder `folder` may go whole with `below`, every entry it holds: none of them
    // was there before the installation, and no entry this guard protects lies within it.
    bool MayTakeWhole(std::string_view folder, const std::vector<std::string>& below) const;

    // Whether DIRDATA.DAT records names as the host spells them (version 11), so that a listed
    // path names one host entry even beside another differing only in letter case.
    bool ExactNames() const { return exactNames_; }

  private:
    bool InSnapshot(std::string_view path) const;

    std::vector<std::uint64_t> snapshotHashes_;  // sorted; a collision only refuses a delete
    EntryIdentity programDirectory_;
    bool programDirectoryKnown_ = false;
    bool exactNames_ = false;
    std::vector<EntryIdentity> systemFiles_;  // the live profiles and CONFIG.SYS
};
