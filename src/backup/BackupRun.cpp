#include "backup/BackupRun.h"

#include <cstdio>
#include <ctime>

#include "backup/ApplicationCopy.h"
#include "backup/EntryMove.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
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

std::string StoreGroup(std::string_view runFolder, std::string_view store) {
    return WorkFilePath(runFolder, store.size() > 2 ? store.substr(0, store.size() - 2) : "0");
}

}  // namespace

std::string StoredFilePath(std::string_view runFolder, std::string_view store) {
    return WorkFilePath(StoreGroup(runFolder, store), store);
}

BackupRun::BackupRun(HAB hab, std::string programDirectory)
    : hab_(hab), programDirectory_(std::move(programDirectory)) {}

std::string BackupRun::InRun(std::string_view name) const {
    return WorkFilePath(folder_, name);
}

bool BackupRun::MakeFolder() {
    if (!folder_.empty()) {
        return true;
    }
    const std::string backups = WorkFilePath(programDirectory_, kBackupFolder);
    DosCreateDir(backups);  // made by the first run; afterwards it exists
    const std::string name = RunName();
    // Two runs within one second get a number.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const std::string folder =
            WorkFilePath(backups, attempt == 1 ? name : name + "-" + std::to_string(attempt));
        const APIRET error = DosCreateDir(folder);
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

bool BackupRun::KeepFile(const std::string& path) {
    if (!MakeFolder()) {
        return false;
    }
    const ULONG attributes = AttributesOf(path);
    const std::string spelled = SpelledPath(path);
    char store[16];
    std::snprintf(store, sizeof store, "%05u", ++stored_);
    // Recorded first, like every piece: a file moved unrecorded would be lost to a restore, while
    // a recorded one that never moved is found in its place.
    if (!manifest_.Append({BackupKind::File, store, attributes, spelled})) {
        return false;
    }
    const std::string stored = StoredFilePath(folder_, store);
    APIRET moved = MoveEntry(path, stored);
    if (moved == ERROR_PATH_NOT_FOUND && DosCreateDir(StoreGroup(folder_, store)) == NO_ERROR) {
        moved = MoveEntry(path, stored);  // the first of its group
    }
    if (moved == NO_ERROR) {
        return true;
    }
    manifest_.DropLast();
    return false;
}

bool BackupRun::KeepFolder(const std::string& path) {
    if (!MakeFolder()) {
        return false;
    }
    // Recorded first: should the run end between the two steps, a restore finds the folder in
    // place and leaves it.
    if (!manifest_.Append({BackupKind::Folder, "", AttributesOf(path), SpelledPath(path)})) {
        return false;
    }
    if (DosDeleteDir(path) == NO_ERROR) {
        return true;
    }
    manifest_.DropLast();
    return false;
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
    if (!MakeFolder() || !manifest_.Append({BackupKind::ConfigSys, "", 0, live})) {
        return false;
    }
    if (DosCopy(live, InRun(kKeptConfigSys), DCPY_EXISTING) == NO_ERROR &&
        DosCopy(saved, InRun(kReplacingConfigSys), DCPY_EXISTING) == NO_ERROR &&
        DosCopy(saved, live, DCPY_EXISTING) == NO_ERROR) {
        return true;
    }
    manifest_.DropLast();  // and the copies with their line
    DeleteFileWhole(InRun(kKeptConfigSys));
    DeleteFileWhole(InRun(kReplacingConfigSys));
    return false;
}
