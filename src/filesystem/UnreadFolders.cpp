#include "filesystem/UnreadFolders.h"

#include <algorithm>

#include "core/EscapedText.h"
#include "filesystem/DirectoryWalk.h"
#include "platform/pm/MessageBox.h"

void UnreadFolders::Add(std::string_view path) {
    const std::lock_guard lock(mutex_);
    ++count_;
    const auto at = std::upper_bound(
        listed_.begin(), listed_.end(), path,
        [](std::string_view a, const std::string& b) { return WalkOrderLess(a, b); });
    if (at - listed_.begin() < static_cast<std::ptrdiff_t>(kListed)) {
        listed_.insert(at, std::string(path));
        if (listed_.size() > kListed) {
            listed_.pop_back();
        }
    }
}

std::size_t UnreadFolders::count() const {
    const std::lock_guard lock(mutex_);
    return count_;
}

std::vector<std::string> UnreadFolders::listed() const {
    const std::lock_guard lock(mutex_);
    return listed_;
}

std::string UnreadFoldersText(const UnreadFolders& unread, UnreadFoldersRun run) {
    const std::size_t count = unread.count();
    const std::vector<std::string> listed = unread.listed();
    std::string text =
        count == 1 ? std::string("1 Verzeichnis konnte nicht gelesen werden :\n")
                   : std::to_string(count) + " Verzeichnisse konnten nicht gelesen werden :\n";
    for (const std::string& path : listed) {
        text += EscapeControls(path);
        text += '\n';
    }
    if (count > listed.size()) {
        text += "... und " + std::to_string(count - listed.size()) + " weitere\n";
    }
    text += run == UnreadFoldersRun::Snapshot
                ? "Ihr Inhalt fehlt in DIRDATA.DAT. Die Suche nach Veränderungen meldet ihn "
                  "möglicherweise als neu, obwohl er alt ist."
                : "Ihr Inhalt wurde nicht verglichen. Einträge darunter werden möglicherweise "
                  "als neu gemeldet, obwohl sie alt sind, oder als gelöscht, obwohl sie "
                  "bestehen.";
    return text;
}

void WarnOfUnreadFolders(HWND owner, const UnreadFolders& unread, UnreadFoldersRun run) {
    if (unread.count() == 0) {
        return;
    }
    WinMessageBox(HWND_DESKTOP, owner, UnreadFoldersText(unread, run), "Quorin Kelno", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
}
