/*
 * Load builds two kinds of protection: sorted hashes of the snapshot's paths, and host identities
 * of the program directory and the system files. Refusal tests one path against the hashes, then
 * the identities. MayTakeWhole starts from Refusal and adds the opposite question, whether
 * something protected lies inside the folder. Load must have succeeded first, since the binary
 * search needs the hashes complete and sorted.
 */
#include "workflows/DeleteGuard.h"

#include <algorithm>
#include <functional>

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/WorkFiles.h"
#include "filesystem/SnapshotPathReader.h"
#include "platform/dos/Machine.h"

namespace {

constexpr std::string_view kOldEntry =
    "\n(bestand schon vor der Installation: DIRDATA.DAT enthält den Eintrag)";
constexpr std::string_view kQuorinEntry = "\n(Programmverzeichnis von Quorin)";
constexpr std::string_view kSystemFile = "\n(Profil oder CONFIG.SYS des Systems)";

// std::hash may give other values in another program run, so these are compared only in memory.
std::uint64_t PathHash(std::string_view path) {
    return std::hash<std::string_view>{}(path);
}

}  // namespace

bool DeleteGuard::Load(HWND owner, const std::string& programDirectory) {
    snapshotHashes_.clear();
    const std::optional<SnapshotHeader> header = ReadSnapshotPaths(
        owner, programDirectory,
        [this](std::string_view path) { snapshotHashes_.push_back(PathHash(path)); });
    if (!header) {
        return false;
    }
    // An empty snapshot is one stopped at its start: no walk leaves nothing to record.
    if (snapshotHashes_.empty()) {
        ShowFileMessage(FileMessageFamily::MainWindow, owner, IDS_CANNOT_READ,
                        WorkFilePath(programDirectory, kSnapshotFile));
        return false;
    }
    exactNames_ = HasEntryStamps(*header);
    std::sort(snapshotHashes_.begin(), snapshotHashes_.end());

    // When the identity cannot be read, the flag turns the directory checks off instead of
    // comparing with an unset identity.
    programDirectoryKnown_ =
        DosQueryEntryIdentity(programDirectory, &programDirectory_) == NO_ERROR;
    systemFiles_.clear();
    std::vector<std::string> systemPaths{BootConfigSysPath()};
    for (const std::string_view variable : {"USER_INI", "SYSTEM_INI"}) {
        std::string value;
        if (DosScanEnv(variable, value) == NO_ERROR) {
            systemPaths.push_back(std::move(value));
        }
    }
    for (const std::string& path : systemPaths) {
        EntryIdentity identity;
        // A file that cannot be identified is left out and does not fail the load.
        if (DosQueryEntryIdentity(path, &identity) == NO_ERROR) {
            systemFiles_.push_back(std::move(identity));
        }
    }
    return true;
}

bool DeleteGuard::MayTakeWhole(std::string_view folder,
                               const std::vector<std::string>& below) const {
    // The entries below are tested only against the snapshot here; the LiesWithin checks further
    // down cover protected identities.
    if (!Refusal(folder).empty() ||
        std::any_of(below.begin(), below.end(),
                    [this](const std::string& path) { return InSnapshot(path); })) {
        return false;
    }
    EntryIdentity entry;
    // Refusal lets a folder it cannot identify pass; taking a whole tree needs the identity, so
    // here that means no.
    if (DosQueryEntryIdentity(folder, &entry) != NO_ERROR) {
        return false;
    }
    // With the program directory at C:\APPS\QUORIN, Refusal accepts C:\APPS, and this check stops
    // it.
    if (programDirectoryKnown_ && programDirectory_.LiesWithin(entry)) {
        return false;
    }
    return std::none_of(systemFiles_.begin(), systemFiles_.end(),
                        [&entry](const EntryIdentity& file) { return file.LiesWithin(entry); });
}

bool DeleteGuard::InSnapshot(std::string_view path) const {
    return std::binary_search(snapshotHashes_.begin(), snapshotHashes_.end(), PathHash(path));
}

std::string_view DeleteGuard::Refusal(std::string_view path) const {
    // Tested before the disk is asked, so a recorded path is refused even when its entry cannot be
    // found.
    if (InSnapshot(path)) {
        return kOldEntry;
    }
    EntryIdentity entry;
    if (DosQueryEntryIdentity(path, &entry) != NO_ERROR) {
        return {};  // the delete itself finds out that it is not there
    }
    if (programDirectoryKnown_ &&
        (entry.SameEntry(programDirectory_) || entry.LiesWithin(programDirectory_))) {
        return kQuorinEntry;
    }
    const bool systemFile =
        std::any_of(systemFiles_.begin(), systemFiles_.end(), [&entry](const EntryIdentity& file) {
            // The name too: writing CONFIG.SYS back gave it a new inode.
            return entry.SameEntry(file) || entry.hostPath == file.hostPath;
        });
    return systemFile ? kSystemFile : std::string_view{};
}
