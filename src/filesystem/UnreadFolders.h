// The folders that the walks of one snapshot or scan could not read (access denied, a path too
// long for the host, a failed read). The walk goes on without their contents, which a later
// comparison would take for new or removed entries, so the run tells the user once at its end.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

class UnreadFolders {
  public:
    // How many paths the warning lists.
    static constexpr std::size_t kListed = 5;

    // Safe from the walk's helper threads. The paths kept are the first in walk order, whatever
    // order the helpers add them in, so every run over the same tree lists the same ones.
    void Add(std::string_view path);

    std::size_t count() const;
    // The first kListed paths in walk order.
    std::vector<std::string> listed() const;

  private:
    mutable std::mutex mutex_;
    std::size_t count_ = 0;
    std::vector<std::string> listed_;
};

// What the skipped contents mean for the run that warns.
enum class UnreadFoldersRun { Snapshot, Scan };

// The warning's text: the count, the first paths with control characters escaped, and what the
// user should know about the result.
std::string UnreadFoldersText(const UnreadFolders& unread, UnreadFoldersRun run);

// Shows the warning box (caption "Quorin Kelno", a warning with OK) when any folder was skipped;
// nothing otherwise.
void WarnOfUnreadFolders(HWND owner, const UnreadFolders& unread, UnreadFoldersRun run);
