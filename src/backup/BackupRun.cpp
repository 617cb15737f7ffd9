#include "backup/BackupRun.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "backup/ApplicationCopy.h"
#include "backup/EntryMove.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/prf/ProfileHandle.h"

namespace {

// "20261216-191502": sorts as the runs were made.
std::string RunName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (const std::tm* converted = std::localtime(&now)) {
        local = *converted;
    }
    char name[32];
    std::strftime(name, sizeof name, "%Y%m%d-%H%M%S", &local);
    return name;
}

ULONG AttributesOf(const std::string& path) {
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status) == NO_ERROR ? status.attrFile : 0;
}

}  // namespace

namespace {

bool IsDriveStore(std::string_view store) {
    return store.size() > 2 && store[1] == ':';
}

// The folder that holds the stored file's group: the run folder, or the run's folder on a drive.
std::string StoreBase(std::string_view runFolder, std::string_view store) {
    if (!IsDriveStore(store)) {
        return std::string(runFolder);
    }
    const std::string_view run = runFolder.substr(runFolder.find_last_of('\\') + 1);
    return WorkFilePath(WorkFilePath(store.substr(0, 2), kDriveBackupFolder), run);
}

std::string_view StoreNumber(std::string_view store) {
    return IsDriveStore(store) ? store.substr(2) : store;
}

std::string StoreGroup(std::string_view runFolder, std::string_view store) {
    const std::string_view number = StoreNumber(store);
    return WorkFilePath(StoreBase(runFolder, store),
                        number.size() > 2 ? number.substr(0, number.size() - 2) : "0");
}

// Makes the folders that hold the stored file, as far as they are missing; only the owner may
// look into them.
bool MakeStoreFolders(std::string_view runFolder, std::string_view store) {
    if (IsDriveStore(store)) {
        DosCreatePrivateDir(WorkFilePath(store.substr(0, 2), kDriveBackupFolder));
        DosCreatePrivateDir(StoreBase(runFolder, store));
    }
    return DosCreatePrivateDir(StoreGroup(runFolder, store)) == NO_ERROR;
}

// "d:\data\a.dat" gives "D:", the drive part of a store on that drive.
std::optional<std::string> DriveOf(std::string_view path) {
    if (path.size() < 3 || path[1] != ':' || path[2] != '\\') {
        return std::nullopt;
    }
    const char letter =
        path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
    if (letter < 'A' || letter > 'Z') {
        return std::nullopt;
    }
    return std::string{letter, ':'};
}

}  // namespace

std::string StoredFilePath(std::string_view runFolder, std::string_view store) {
    return WorkFilePath(StoreGroup(runFolder, store), StoreNumber(store));
}

void DropEmptyStoreFolders(std::string_view runFolder, std::string_view store) {
    if (IsDriveStore(store) && DosDeleteDir(StoreGroup(runFolder, store)) == NO_ERROR &&
        DosDeleteDir(StoreBase(runFolder, store)) == NO_ERROR) {
        DosDeleteDir(WorkFilePath(store.substr(0, 2), kDriveBackupFolder));
    }
}

// The program directory as the host spells it: the run's pieces then lie on paths that resolve
// in one probe each.
BackupRun::BackupRun(HAB hab, std::string_view programDirectory)
    : hab_(hab), programDirectory_(SpelledPath(programDirectory)) {}

std::string BackupRun::InRun(std::string_view name) const {
    return WorkFilePath(folder_, name);
}

bool BackupRun::MakeFolder() {
    if (!folder_.empty()) {
        return true;
    }
    const std::string backups = WorkFilePath(programDirectory_, kBackupFolder);
    DosCreatePrivateDir(backups);  // made by the first run; afterwards it exists
    const std::string name = RunName();
    // Two runs within one second get a number.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string folder =
            WorkFilePath(backups, attempt == 1 ? name : name + "-" + std::to_string(attempt));
        const APIRET error = DosCreatePrivateDir(folder);
        if (error == NO_ERROR) {
            // A run always has its manifest, even one whose first piece then could not be kept.
            folder_ = folder;
            return manifest_.Create(folder_);
        }
        if (error != ERROR_ACCESS_DENIED) {
            return false;
        }
    }
    return false;
}

APIRET BackupRun::Store(const BackupEntry& line,
                        APIRET (*move)(std::string_view, std::string_view)) {
    // Recorded first, like every piece: a file moved unrecorded would be lost to a restore, while
    // a recorded one that never moved is found in its place.
    if (!manifest_.Append(line)) {
        return ERROR_WRITE_FAULT;
    }
    const std::string stored = StoredFilePath(folder_, line.store);
    // Both paths as the host spells them: the store's name is new by its number, no other
    // spelling of it can exist, so its folder is not read for one.
    const ExactSpelling exact;
    APIRET moved = move(line.name, stored);
    if (moved == ERROR_PATH_NOT_FOUND && MakeStoreFolders(folder_, line.store)) {
        moved = move(line.name, stored);  // the first of its group
    }
    if (moved != NO_ERROR) {
        manifest_.DropLast();
        DropEmptyStoreFolders(folder_, line.store);
    }
    return moved;
}

bool BackupRun::KeepFile(const std::string& path) {
    return KeepFile(path, AttributesOf(path));
}

bool BackupRun::KeepFile(const std::string& path, ULONG attributes) {
    if (!MakeFolder()) {
        return false;
    }
    HoldParentTraits(path);
    BackupEntry line{BackupKind::File, NextStore(), attributes, SpelledPath(path)};
    // A rename keeps all the file is (its type, mode, owner, times); a copy only what it can.
    APIRET kept = StoreByRename(line);
    if (kept == ERROR_NOT_SAME_DEVICE) {
        kept = Store(line, &MoveEntry);
    }
    return kept == NO_ERROR;
}

bool BackupRun::KeepTree(const std::string& path, ULONG attributes) {
    if (!MakeFolder()) {
        return false;
    }
    HoldParentTraits(path);
    BackupEntry line{BackupKind::Tree, NextStore(), attributes, SpelledPath(path)};
    return StoreByRename(line) == NO_ERROR;
}

APIRET BackupRun::StoreByRename(BackupEntry& line) {
    const APIRET kept = Store(line, &DosMove);
    const auto drive = DriveOf(line.name);
    if (kept != ERROR_NOT_SAME_DEVICE || !drive) {
        return kept;
    }
    const std::string number = line.store;
    line.store = *drive + number;
    if (Store(line, &DosMove) == NO_ERROR) {
        return NO_ERROR;
    }
    line.store = number;
    return ERROR_NOT_SAME_DEVICE;
}

std::string BackupRun::NextStore() {
    char number[16];
    std::snprintf(number, sizeof number, "%05u", ++stored_);
    return number;
}

void BackupRun::HoldParentTraits(std::string_view path) {
    const std::size_t separator = path.find_last_of('\\');
    if (path.size() > 3 && path[1] == ':' && separator != std::string_view::npos) {
        HoldFolderTraits(std::string(path.substr(0, std::max<std::size_t>(separator, 3))));
    }
}

void BackupRun::HoldFolderTraits(const std::string& folder) {
    if (held_.contains(folder)) {
        return;
    }
    // Before its first entry leaves, which changes its last write: the restore gives the folder
    // these times back once its entries are back, and a folder kept empty takes them along.
    BackupEntry line{BackupKind::Times, NextStore(), 0, SpelledPath(folder)};
    if (line.name.size() == 2) {
        line.name += '\\';  // a drive's root
    }
    if (!manifest_.Append(line)) {
        return;
    }
    const std::string holder = StoredFilePath(folder_, line.store);
    const ExactSpelling exact;
    APIRET made = DosCreateDir(holder);
    if (made == ERROR_PATH_NOT_FOUND && MakeStoreFolders(folder_, line.store)) {
        made = DosCreateDir(holder);
    }
    if (made == NO_ERROR && DosCopyEntryTraits(line.name, holder) == NO_ERROR) {
        held_.emplace(folder, holder);
        return;
    }
    if (made == NO_ERROR) {
        DosDeleteDir(holder);
    }
    manifest_.DropLast();
}

bool BackupRun::KeepFolder(const std::string& path) {
    if (!MakeFolder()) {
        return false;
    }
    // An empty folder is kept as a folder with its traits (mode, owner, times), for the restore to
    // give to the one it makes again: those it had before its entries left, where they are held.
    BackupEntry line{BackupKind::Folder, NextStore(), AttributesOf(path), SpelledPath(path)};
    const auto held = held_.find(path);
    if (held != held_.end() && manifest_.Append(line)) {
        const std::string stored = StoredFilePath(folder_, line.store);
        APIRET moved = DosMove(held->second, stored);
        if (moved == ERROR_PATH_NOT_FOUND && MakeStoreFolders(folder_, line.store)) {
            moved = DosMove(held->second, stored);
        }
        if (moved == NO_ERROR && DosDeleteDir(path) == NO_ERROR) {
            held_.erase(held);
            return true;
        }
        if (moved == NO_ERROR) {
            DosMove(stored, held->second);
        }
        manifest_.DropLast();
    }
    return Store(line, &MoveEmptyFolder) == NO_ERROR;
}

bool BackupRun::KeepApplication(const std::string& application) {
    if (!HasApplication(HINI_USERPROFILE, application)) {
        // Nothing to keep: the delete of what is not there succeeds as it always did.
        return PrfWriteProfileData(HINI_USERPROFILE, application.c_str(), nullptr, nullptr, 0);
    }
    if (!MakeFolder()) {
        return false;
    }
    // Recorded first, like every piece: a copy unrecorded would keep the run from ever being
    // removed, while a recorded application that never left is found in the user profile.
    if (!manifest_.Append({BackupKind::Application, "", 0, application})) {
        return false;
    }
    ProfileHandle kept(hab_, InRun(kKeptProfile));
    const bool copied =
        kept.get() != 0 && CopyApplication(HINI_USERPROFILE, kept.get(), application);
    if (kept.Close() && copied &&
        PrfWriteProfileData(HINI_USERPROFILE, application.c_str(), nullptr, nullptr, 0)) {
        return true;
    }
    manifest_.DropLast();  // and the copy with its line
    const ProfileHandle copy(hab_, InRun(kKeptProfile));
    PrfWriteProfileData(copy.get(), application.c_str(), nullptr, nullptr, 0);
    return false;
}

bool BackupRun::ReplaceConfigSys(const std::string& saved, const std::string& live) {
    // Recorded first, like every piece: a restore that finds no copy of CONFIG.SYS as it was knows
    // that the delete never replaced it.
    if (!MakeFolder()) {
        return false;
    }
    // Writing the saved one changes the folder's last write.
    HoldParentTraits(live);
    if (!manifest_.Append({BackupKind::ConfigSys, "", 0, live})) {
        return false;
    }
    // Kept with its times and mode, which the restore gives back.
    if (DosCopyEntry(live, InRun(kKeptConfigSys)) == NO_ERROR &&
        DosCopy(saved, InRun(kReplacingConfigSys), DCPY_EXISTING) == NO_ERROR &&
        DosCopy(saved, live, DCPY_EXISTING) == NO_ERROR) {
        return true;
    }
    manifest_.DropLast();  // and the copies with their line
    DeleteFileWhole(InRun(kKeptConfigSys));
    DeleteFileWhole(InRun(kReplacingConfigSys));
    return false;
}
