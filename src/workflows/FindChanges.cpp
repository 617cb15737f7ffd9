/*
 * Runs a find in a fixed order: it takes the lock on the program directory, empties the lists,
 * compares CONFIG.SYS and the user profile on the calling thread, then leaves the drives to a
 * worker. A plain machine skips both comparisons and goes straight to the scan. The lock is handed
 * from the caller to the worker, so the directory stays held between the two.
 */
#include "workflows/FindChanges.h"

#include <memory>

#include "config/ConfigCompare.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/ScanJob.h"
#include "platform/dos/FileOps.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "profiles/ProfileCompare.h"
#include "workflows/ActionLock.h"
#include "workflows/PlainMachine.h"
#include "workflows/WorkerThreads.h"

namespace {

constexpr std::string_view kFindInformation =
    "Jetzt werden alle Veränderungen lokalisiert.\n"
    "Dazu werden die Konfigurationsdateien und das Dateisystem auf Veränderungen untersucht.\n";

void StartChangeScan(const WorkflowSettings& settings, HWND commandWindow,
                     std::shared_ptr<FolderLock> lock, ChangeWorker changeWorker) {
    // Shared, because the worker runs on after this call has returned; the lock is a shared_ptr
    // for the same reason, and because std::function needs a body that can be copied.
    const auto job = std::make_shared<const ScanJob>(FillScanJob(
        commandWindow, settings.findAttributes, settings.options, settings.programDirectory));
    StartWorker([job, lock = std::move(lock), commandWindow,
                 changeWorker = std::move(changeWorker)]() mutable {
        changeWorker(*job);
        // Given up before the post, so that whoever handles the message can already start the next
        // action on the directory.
        lock.reset();
        PostWorkerEnded(commandWindow);
    });
}

}  // namespace

bool FindChanges(WorkflowSurface& surface, HWND commandWindow, ChangeWorker changeWorker) {
    // Taken before the surface is touched: a refused find leaves lists and actions as they were.
    auto lock = LockForAction(commandWindow, surface.Settings().programDirectory);
    if (!lock) {
        return false;
    }
    surface.DisableActions();
    surface.EmptyFileList();
    const bool plain = IsPlainMachine();
    WinMessageBox(HWND_DESKTOP, commandWindow, plain ? PlainFindText() : kFindInformation,
                  "Neues Programm aufnehmen", 0, MB_OK);
    if (!plain) {
        surface.ShowStatus("vergleiche OS2.INI");
    }
    surface.EnsureConfigPage();
    surface.EmptyConfigList();

    const WorkflowSettings settings = surface.Settings();
    const std::string& directory = settings.programDirectory;
    if (plain) {
        // Results of a find on the machine it was before would be read as this one's.
        DosDelete(WorkFilePath(directory, kConfigChangesFile));
        DosDelete(kProfileChangesFile);
        surface.ShowPlainMachine();
        surface.EnsureFilePage();
        StartChangeScan(settings, commandWindow, std::move(lock), std::move(changeWorker));
        return true;
    }
    const std::string configChanges = WorkFilePath(directory, kConfigChangesFile);
    // A result that could not be stored does not end the find: the surface is told, and the
    // profile comparison and the scan still run.
    if (!CompareConfigSysStoring(BootConfigSysPath(), WorkFilePath(directory, kConfigBackupFile),
                                 directory, commandWindow)
             .stored) {
        surface.ResultNotWritten(configChanges);
    }
    const HAB anchorBlock = WinQueryAnchorBlock(commandWindow);
    if (!CompareUserProfile(anchorBlock, WorkFilePath(directory, kUserProfileCopy))) {
        surface.ResultNotWritten(kProfileChangesFile);
    }
    // Reads the file that the comparison above has just written, so it cannot move before it.
    surface.FillProfilePage(anchorBlock, kProfileChangesFile);
    surface.EnsureFilePage();

    // The scan starts only now: CONFIG.DIF and DIFF.INI are complete, and the file list exists
    // before the first line comes.
    StartChangeScan(settings, commandWindow, std::move(lock), std::move(changeWorker));
    return true;
}
