/*
 * Turns absolute host paths back into OS/2 paths. The constructor copies the drive table once,
 * leaving out drives whose folder cannot be resolved, and sorts it by folder length, so that the
 * first match Spell finds is also the innermost drive.
 */
#include "platform/dos/HostPathSpeller.h"

#include <algorithm>

#include "core/EscapedText.h"
#include "platform/dos/detail/HostIo.h"
#include "platform/dos/detail/MachineState.h"

HostPathSpeller::HostPathSpeller() {
    for (const DriveMapping& drive : dos::CurrentBootedMachine()->config.drives) {
        if (const auto folder = dos::RealHostPath(drive.hostDirectory)) {
            drives_.push_back({drive.letter, *folder});
        }
    }
    std::stable_sort(drives_.begin(), drives_.end(), [](const Drive& a, const Drive& b) {
        return a.folder.size() > b.folder.size();
    });
}

bool HostPathSpeller::Spell(std::string_view hostPath, std::string& os2Path) const {
    for (const Drive& drive : drives_) {
        // A drive on "/" holds every path: its folder's length counts as 0.
        const std::size_t length = drive.folder == "/" ? 0 : drive.folder.size();
        // The character after the folder must be a slash: "/srv/c" holds "/srv/c/a" but not
        // "/srv/cd". An empty path is refused for a drive on "/", where the index would otherwise
        // be past the end.
        if (!hostPath.starts_with(std::string_view(drive.folder).substr(0, length)) ||
            (hostPath.size() > length && hostPath[length] != '/') ||
            (hostPath.size() == length && length == 0)) {
            continue;
        }
        os2Path.assign(1, drive.letter).append(":");
        std::string spelling;
        // Skips the slash after the folder; the minimum keeps substr from throwing when the path
        // is the folder itself.
        std::string_view rest = hostPath.substr(std::min(hostPath.size(), length + 1));
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            os2Path.append("\\").append(PathSpelling(rest.substr(0, slash), spelling));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        return true;
    }
    return false;
}

std::string HostPathSpeller::Folder(char letter) const {
    for (const Drive& drive : drives_) {
        if (drive.letter == letter) {
            return drive.folder;
        }
    }
    return {};
}
