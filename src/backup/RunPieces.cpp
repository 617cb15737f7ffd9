/*
 * Lists what a backup run folder holds as pieces, matches a piece against a manifest entry, and
 * deletes single pieces or the whole folder. ListRunPieces first gathers plain paths from disk,
 * then leaves out the manifest and splits the kept profile into its applications. A piece with an
 * empty application stands for a whole file or folder, and both NamesPiece and DropRunPiece branch
 * on that.
 */
#include "backup/RunPieces.h"

#include "backup/BackupRun.h"
#include "backup/EntryMove.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Search.h"
#include "platform/dos/Trees.h"
#include "platform/prf/ProfileHandle.h"
#include "profiles/NameList.h"

namespace {

// Without these attributes the search would pass over folders, hidden files and system files, and
// they would be missing from the pieces.
constexpr ULONG kEveryEntry = FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM;

struct FolderEntry {
    std::string name;
    bool folder = false;
};

class EntryCollector : public FolderEntrySink {
  public:
    void Add(std::string_view name, ULONG attributes) override {
        entries.push_back({std::string(name), (attributes & FILE_DIRECTORY) != 0});
    }
    std::vector<FolderEntry> entries;
};

// The files of the run folder and of its groups; a folder in a group is a kept tree, one piece.
void AddFiles(const std::string& folder, std::vector<RunPiece>& pieces, bool inGroup = false) {
    EntryCollector listed;
    // A failed listing makes the folder itself the piece, and whatever was collected before the
    // error is dropped.
    if (ListFolder(folder, kEveryEntry, listed) != NO_ERROR) {
        pieces.push_back({folder, ""});
        return;
    }
    for (const FolderEntry& entry : listed.entries) {
        const std::string path = WorkFilePath(folder, entry.name);
        if (entry.name.starts_with('.')) {
            continue;  // what the platform leaves after a killed write; no kept piece is hidden
        }
        if (entry.folder && !inGroup) {
            // The flag passed down decides where the descent ends. A folder directly in the run
            // folder is a group, so in RUN\G\T the folder T is one piece. Below kHeldFolders the
            // flag stays false for one more level, so there the groups lie one deeper and T is the
            // piece in RUN\HELD\G\T. A group that is empty adds no piece.
            AddFiles(path, pieces, entry.name != kHeldFolders);
        } else {
            pieces.push_back({path, ""});
        }
    }
}

void AddApplications(HAB hab, const std::string& profilePath, std::vector<RunPiece>& pieces) {
    const ProfileHandle profile(hab, profilePath);
    const NameList applications =
        profile.get() != 0 ? ReadNameList(profile.get(), nullptr) : NameList{};
    // A profile that could not be opened or listed becomes one piece with no application, whereas
    // one that was read and holds no application adds nothing.
    if (profile.get() == 0 || applications.status != NameListStatus::Read) {
        pieces.push_back({profilePath, ""});
        return;
    }
    for (const std::string& application : applications.names) {
        pieces.push_back({profilePath, application});
    }
}

}  // namespace

std::vector<RunPiece> ListRunPieces(HAB hab, const std::string& runFolder) {
    std::vector<RunPiece> files;
    AddFiles(runFolder, files);
    std::vector<RunPiece> pieces;
    // Full paths are compared, so a file inside a group that happens to be called like the profile
    // or the manifest is still an ordinary piece.
    for (RunPiece& file : files) {
        // Exact names: another spelling is no file this program wrote, and so a piece.
        if (file.path == WorkFilePath(runFolder, kKeptProfile)) {
            AddApplications(hab, file.path, pieces);
        } else if (file.path != WorkFilePath(runFolder, kManifestFile)) {
            pieces.push_back(std::move(file));
        }
    }
    return pieces;
}

bool NamesPiece(const std::string& runFolder, const BackupEntry& entry, const RunPiece& piece) {
    switch (entry.kind) {
        case BackupKind::File:
        case BackupKind::Tree:
        case BackupKind::Times:
            // The application must be empty here, because a piece that is an application carries
            // its profile's path and must not pass for a stored file.
            return piece.application.empty() &&
                   piece.path == StoredFilePath(runFolder, entry.store);
        case BackupKind::Folder:
            // A Folder entry matches no piece, so it can never account for something found in the
            // run.
            return false;
        case BackupKind::ConfigSys:
            return piece.application.empty() &&
                   (piece.path == WorkFilePath(runFolder, kKeptConfigSys) ||
                    piece.path == WorkFilePath(runFolder, kReplacingConfigSys));
        case BackupKind::Application:
            // The name must match byte for byte. The piece for an unreadable profile has an empty
            // application, so an entry with a name does not match it.
            return piece.path == WorkFilePath(runFolder, kKeptProfile) &&
                   piece.application == entry.name;
    }
    return false;
}

void DropRunPiece(HAB hab, const RunPiece& piece) {
    if (piece.application.empty()) {
        // Deleting a folder as if it were a file is refused with ERROR_ACCESS_DENIED, so only that
        // result leads to the tree delete. Neither result is passed on; a caller learns what is
        // left by listing the run again.
        if (DeleteFileWhole(piece.path) == ERROR_ACCESS_DENIED) {
            DosDeleteTree(piece.path);  // a kept tree
        }
        return;
    }
    const ProfileHandle profile(hab, piece.path);
    PrfWriteProfileData(profile.get(), piece.application.c_str(), nullptr, nullptr, 0);
}

void RemoveRunFolder(const std::string& runFolder) {
    DosDeleteTree(runFolder);
}
