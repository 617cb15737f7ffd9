#include "workflows/SaveSystem.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/ScanJob.h"
#include "filesystem/Snapshot.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Machine.h"
#include "platform/pm/MessageBox.h"
#include "profiles/ProfileCopy.h"
#include "workflows/ActionLock.h"
#include "workflows/AttributeReset.h"
#include "workflows/PlainMachine.h"
#include "workflows/WorkerThreads.h"

namespace {

constexpr std::string_view kSaveInformation =
    "Das System wird gesichert. Dazu gehören :\n"
    "- Config.sys\n"
    "- OS2.INI und OS2SYS.INI\n"
    "- das Dateisystem \n";

// The live profile of one variable, where its copy goes and what the box says when the variable
// is not set.
struct ProfileToSave {
    std::string_view variable;
    HINI source;
    std::string_view copyName;
    std::string_view missingVariableText;
};

const ProfileToSave kUserProfile{"USER_INI", HINI_USERPROFILE, kUserProfileCopy,
                                 "USER_INI nicht gefunden. Bitte stellen Sie sicher, "
                                 "daß der Eintrag 'SET USER_INI=' in der CONFIG.SYS "
                                 "auf die entsprechende Datei (z.B. OS2.INI) verweist."};
const ProfileToSave kSystemProfile{"SYSTEM_INI", HINI_SYSTEMPROFILE, kSystemProfileCopy,
                                   "SYSTEM_INI nicht gefunden. Bitte stellen Sie sicher, "
                                   "daß der Eintrag 'SET SYSTEM_INI=' in der CONFIG.SYS "
                                   "auf die entsprechende Datei (z.B. OS2SYS.INI) verweist."};

// The records of one save, shared by its workers for as long as the last of them runs.
struct SaveRun {
    ProfileCopyJob userCopy;
    ProfileCopyJob systemCopy;
    ScanJob snapshot;

    std::mutex mutex;
    std::condition_variable copyEnded;
    unsigned copiesRunning = 0;

    void WaitForCopies() {
        std::unique_lock lock(mutex);
        copyEnded.wait(lock, [this] { return copiesRunning == 0; });
    }
};

void StartProfileCopy(const std::shared_ptr<SaveRun>& run, ProfileCopyJob& job) {
    {
        const std::lock_guard lock(run->mutex);
        ++run->copiesRunning;
    }
    StartWorker([run, &job] {
        CopyProfile(job);
        const std::lock_guard lock(run->mutex);
        --run->copiesRunning;
        run->copyEnded.notify_all();
    });
}

void SaveProfile(const std::shared_ptr<SaveRun>& run, ProfileCopyJob& job,
                 const ProfileToSave& profile, HWND commandWindow,
                 const std::string& programDirectory) {
    const std::string target = WorkFilePath(programDirectory, profile.copyName);
    std::string livePath;
    if (DosScanEnv(profile.variable, livePath) != NO_ERROR) {
        WinMessageBox(HWND_DESKTOP, commandWindow, profile.missingVariableText, "Quorin Nuvel", 0,
                      MB_OK | MB_ERROR);
    } else {
        ResetFileAttributes(livePath, livePath.size());
        if (DosCopy(livePath, target, DCPY_EXISTING) == NO_ERROR) {
            return;
        }
    }
    // The copy through the profile functions keeps what the target already holds, so an older
    // saved copy goes first: its applications would otherwise count as saved.
    ResetFileAttributes(target, target.size());
    DosDelete(target);
    job.owner = commandWindow;
    job.sourceProfile = profile.source;
    job.targetPath = target;
    StartProfileCopy(run, job);
}

// The snapshot worker. The end of the save is announced only when the profile copies have ended
// too, so that a find never compares against a half-written OS2SAVE.INI.
void StartSnapshot(WorkflowSurface& surface, HWND commandWindow,
                   const std::shared_ptr<SaveRun>& run, std::shared_ptr<FolderLock> lock) {
    const WorkflowSettings settings = surface.Settings();
    run->snapshot = FillScanJob(commandWindow, settings.findAttributes, settings.options,
                                settings.programDirectory);
    StartWorker([run, lock = std::move(lock), commandWindow]() mutable {
        SnapshotFileSystem(run->snapshot, [&run] { run->WaitForCopies(); });
        lock.reset();
        PostWorkerEnded(commandWindow);
    });
}

}  // namespace

bool SaveSystem(WorkflowSurface& surface, HWND commandWindow) {
    const WorkflowSettings settings = surface.Settings();
    const std::string& directory = settings.programDirectory;
    // A find whose installation was not deleted holds the only record of what to take back.
    if (ReadCycleStage(directory) == CycleStage::Analysed &&
        !surface.ConfirmReplacingFoundChanges(commandWindow)) {
        return false;
    }
    auto lock = LockForAction(commandWindow, directory);
    if (!lock) {
        return false;
    }
    surface.DisableActions();
    surface.EmptyFileList();
    DosDelete(kProfileChangesFile);
    const bool plain = IsPlainMachine();
    WinMessageBox(HWND_DESKTOP, commandWindow, plain ? PlainSaveText() : kSaveInformation,
                  "System wird gesichert", 0, MB_OK);
    // The results of an earlier find describe a cycle that this save ends: left behind, they
    // would offer to delete that installation again after the new save.
    DosDelete(WorkFilePath(directory, kChangesFile));
    DosDelete(WorkFilePath(directory, kConfigChangesFile));

    const auto run = std::make_shared<SaveRun>();
    if (plain) {
        // Copies of an earlier save would be compared and put back as if they were this one's.
        for (std::string_view copy : {kUserProfileCopy, kSystemProfileCopy, kConfigBackupFile}) {
            DosDelete(WorkFilePath(directory, copy));
        }
        StartSnapshot(surface, commandWindow, run, std::move(lock));
        return true;
    }
    surface.ShowStatus("sichere OS2.INI");
    SaveProfile(run, run->userCopy, kUserProfile, commandWindow, directory);
    surface.ShowStatus("sichere OS2SYS.INI");
    SaveProfile(run, run->systemCopy, kSystemProfile, commandWindow, directory);
    surface.ShowStatus("sichere CONFIG.SYS");
    // Without CONFIG.SAV the save is no save: a find would compare against an older one, a
    // delete would write back a configuration from before another installation.
    const std::string configCopy = WorkFilePath(directory, kConfigBackupFile);
    if (DosCopy(BootConfigSysPath(), configCopy, DCPY_EXISTING) != NO_ERROR) {
        ShowFileMessage(FileMessageFamily::MainWindow, surface.MainWindow(), IDS_CANNOT_WRITE,
                        configCopy);
        run->WaitForCopies();
        surface.EnableFromWorkFiles();
        return false;
    }

    StartSnapshot(surface, commandWindow, run, std::move(lock));
    return true;
}
