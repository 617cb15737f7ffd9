#include "workflows/DeleteProgram.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backup/BackupRun.h"
#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/NumberText.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/dos/Search.h"
#include "platform/dos/Trees.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/prf/Profile.h"
#include "workflows/ActionLock.h"
#include "workflows/AttributeReset.h"
#include "workflows/DeleteGuard.h"
#include "workflows/DeleteProgress.h"
#include "workflows/DeleteQuestions.h"
#include "workflows/ForceDelete.h"
#include "workflows/NotDeleted.h"
#include "workflows/PlainMachine.h"
#include "workflows/WorkerThreads.h"

namespace {

// Said after the path when a path could name two host entries that differ only in letter case.
constexpr std::string_view kAmbiguousPath =
    "\n(mehrere Einträge, die sich nur in Groß- und Kleinschreibung unterscheiden)";

constexpr std::string_view kNotCompleted =
    "Programm löschen wurde nicht abgeschlossen:\n"
    "nicht alles Bestätigte konnte gelöscht werden.\n"
    "Die Arbeitsdateien bleiben erhalten: beheben Sie\n"
    "die Ursache und wählen Sie \"Programm löschen\" erneut.\n\n";

std::function<void(std::size_t)>& StepHook() {
    static std::function<void(std::size_t)> hook;
    return hook;
}

// Only a path of the form "X:\..." is acted on: anything else (a damaged list line) would be
// taken relative to the current directory.
bool IsDriveAbsolute(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

bool IsReadOnly(const FILEFINDBUF3& found) {
    return (found.attrFile & FILE_READONLY) != 0;
}

// Gives a folder its read-only attribute back, after it could not be removed.
void MakeReadOnly(const std::string& folder) {
    FILESTATUS3 status;
    if (DosQueryPathInfo(folder, FIL_STANDARD, &status) == NO_ERROR) {
        status.attrFile |= FILE_READONLY;
        DosSetPathInfo(folder, FIL_STANDARD, &status);
    }
}

bool IsNewEntryLine(const std::string& text) {
    return !text.empty() && text.front() == 'n';
}

bool AnyLine(const std::string&) {
    return true;
}

// What a selected item names: a new entry's path, or an application as it stands.
std::string FileName(const std::string& text) {
    return text.substr(std::min(text.size(), kNewEntryPrefix.size()));
}
std::string ApplicationName(const std::string& text) {
    return text;
}

// The selected items of a list that the delete acts on.
std::size_t CountSelected(SelectionList* list, bool (*acted)(const std::string&)) {
    std::size_t count = 0;
    if (list != nullptr) {
        for (LONG index = list->NextSelected(LIT_FIRST); index != LIT_NONE;
             index = list->NextSelected(index)) {
            count += acted(list->ItemText(index)) ? 1 : 0;
        }
    }
    return count;
}

// The answers for the selected items of one list. What the worker did to each confirmed item is
// recorded with it; an unfinished delete then leaves the list saying what is left: gone items
// out, items kept or failed deselected, items not reached selected for the next delete.
class ListAnswers {
  public:
    enum class State { Waiting, Gone, Failed };
    struct Confirmed {
        LONG index;
        std::string name;
        State state = State::Waiting;
    };

    // Asks about every selected item that `acted` takes, in the order of the list. After a
    // stop, the items are not asked and count as kept.
    void Ask(SelectionList& list, DeleteQuestions& questions, HWND owner, std::string_view caption,
             bool (*acted)(const std::string&), std::string (*name)(const std::string&)) {
        for (LONG index = list.NextSelected(LIT_FIRST); index != LIT_NONE;
             index = list.NextSelected(index)) {
            const std::string text = list.ItemText(index);
            if (!acted(text)) {
                continue;
            }
            switch (questions.Ask(owner, name(text), caption)) {
                case DeleteQuestions::Answer::Delete:
                    confirmed_.push_back({index, name(text)});
                    break;
                case DeleteQuestions::Answer::Keep:
                    declined_.push_back(index);
                    ++kept_;
                    break;
                case DeleteQuestions::Answer::Stop:
                    ++kept_;
                    break;
            }
        }
    }

    std::vector<Confirmed>& confirmed() { return confirmed_; }

    // Kept by the user, or not reached by the worker.
    std::size_t Kept() const {
        return kept_ + static_cast<std::size_t>(std::count_if(
                           confirmed_.begin(), confirmed_.end(),
                           [](const Confirmed& item) { return item.state == State::Waiting; }));
    }

    void ShowWhatIsLeft(SelectionList& list) const {
        for (const LONG index : declined_) {
            list.Deselect(index);
        }
        for (const Confirmed& item : confirmed_) {
            if (item.state == State::Failed) {
                list.Deselect(item.index);
            }
        }
        // From the last item back, so that each index still names its item.
        for (auto item = confirmed_.rbegin(); item != confirmed_.rend(); ++item) {
            if (item->state == State::Gone) {
                list.Remove(item->index);
            }
        }
    }

  private:
    std::vector<Confirmed> confirmed_;
    std::vector<LONG> declined_;
    std::size_t kept_ = 0;
};

// The worker's walk over the confirmed entries of the file list, in its order: files go at
// once, folders are only collected, since the entries inside them come after them in the list. A
// new folder confirmed with everything it holds goes whole (one rename into the backup, or one
// pass like `rm -rf`), where the host shows it holding exactly what was confirmed. An "Abbruch"
// stops the walk between two entries.
class FileWalk {
  public:
    using State = ListAnswers::State;

    // With a backup run, what would be deleted is moved into it instead.
    FileWalk(std::vector<ListAnswers::Confirmed>& confirmed, BackupRun* backup,
             const DeleteGuard& guard, NotDeleted& notDeleted)
        : confirmed_(confirmed),
          backup_(backup),
          notDeleted_(notDeleted),
          guard_(guard),
          variants_(guard.ExactNames()) {}

    // False when the stop came before the end. After "Beenden" (`unasked`), the entries not
    // asked about hold their folders: those wait with them, as after a stop.
    bool Run(DeleteProgress& progress, const std::atomic<bool>& stop, bool unasked) {
        for (std::size_t next = 0; next < confirmed_.size();) {
            if (stop.load()) {
                RemoveDirectories(true);
                return false;
            }
            if (StepHook()) {
                StepHook()(next);
            }
            progress.Reached(next, confirmed_[next].name);
            next = Act(next);
        }
        RemoveDirectories(unasked);
        return true;
    }

    // Whether every confirmed file went (or was kept).
    bool Completed() const { return !failed_; }

  private:
    struct PendingFolder {
        std::size_t item;
        bool wasReadOnly = false;
    };

    // The end of the confirmed entries below the folder at `first`: they follow it in the list.
    std::size_t EndOfFolder(std::size_t first) const {
        const std::string prefix = confirmed_[first].name + '\\';
        std::size_t end = first + 1;
        while (end < confirmed_.size() && confirmed_[end].name.starts_with(prefix)) {
            ++end;
        }
        return end;
    }

    // Acts on the confirmed entry at `at`; the next one to act on.
    std::size_t Act(std::size_t at) {
        ListAnswers::Confirmed& item = confirmed_[at];
        const std::string& path = item.name;
        item.state = State::Failed;
        if (variants_.IsAmbiguous(path)) {
            notDeleted_.Add(IDS_CANNOT_DELETE, path, kAmbiguousPath);
            return at + 1;
        }
        // The name is looked up as it stands: '*' and '?' are bytes of a Linux name here. FIFOs,
        // sockets and device nodes are system entries, deleted like files.
        FILEFINDBUF3 found;
        if (!IsDriveAbsolute(path) ||
            DosFindEntry(path, FILE_DIRECTORY | FILE_SYSTEM, &found) != NO_ERROR) {
            // Below a folder that went in part, the entry went with it.
            if (!partlyGone_.empty() && IsPathOrBelow(path, partlyGone_, false)) {
                item.state = State::Gone;
            } else {
                notDeleted_.Add(IDS_CANNOT_FIND, path);
            }
            return at + 1;
        }
        if (const std::string_view reason = guard_.Refusal(path); !reason.empty()) {
            notDeleted_.Add(IDS_CANNOT_DELETE, path, reason);
            return at + 1;
        }
        if ((found.attrFile & FILE_DIRECTORY) != 0) {
            const std::size_t end = EndOfFolder(at);
            if (TakeWhole(at, end, found.attrFile)) {
                for (std::size_t below = at; below < end; ++below) {
                    confirmed_[below].state = State::Gone;
                }
                return end;
            }
            // Every folder is a folder, also a read-only one: it loses that attribute now, so
            // that the entries inside it can go before it does.
            if (IsReadOnly(found)) {
                ResetFileAttributes(path, path.size());
            }
            pending_.push_back({at, IsReadOnly(found)});
            item.state = State::Gone;
            return at + 1;
        }
        const bool gone = backup_ != nullptr ? backup_->KeepFile(path, found.attrFile)
                                             : ForceDelete(path) == NO_ERROR;
        if (gone) {
            item.state = State::Gone;
        } else {
            notDeleted_.Add(IDS_CANNOT_DELETE, path);
            failed_ = true;
        }
        return at + 1;
    }

    // Removes the collected directories, the last confirmed first: a new subdirectory comes
    // after its new parent in the list, so it is empty and gone when the parent's turn comes.
    // A folder that still holds entries the user kept stays; that is no failure of the delete.
    // After a stop, a folder that still holds entries not reached waits with them for the next
    // delete.
    void RemoveDirectories(bool stopped) {
        for (auto directory = pending_.rbegin(); directory != pending_.rend(); ++directory) {
            ListAnswers::Confirmed& item = confirmed_[directory->item];
            const bool removed = backup_ != nullptr ? backup_->KeepFolder(item.name)
                                                    : DosDeleteDir(item.name) == NO_ERROR;
            if (removed) {
                continue;
            }
            if (directory->wasReadOnly) {
                MakeReadOnly(item.name);
            }
            if (stopped) {
                item.state = State::Waiting;
            } else {
                notDeleted_.Add(IDS_CANNOT_DELETE, item.name);
            }
        }
        pending_.clear();
    }

    // Takes the folder at `at` with the confirmed entries up to `end`, when they are all it holds.
    // Names are compared exactly, so only where the list spells them as the host does.
    bool TakeWhole(std::size_t at, std::size_t end, ULONG attributes) {
        if (!guard_.ExactNames() || !wholeFolders_) {
            return false;
        }
        const std::string& folder = confirmed_[at].name;
        std::vector<std::string> held;
        if (DosListTree(folder, held) != NO_ERROR || held.size() != end - at - 1) {
            return false;
        }
        std::vector<std::string> listed;
        listed.reserve(held.size());
        for (std::size_t below = at + 1; below < end; ++below) {
            listed.push_back(confirmed_[below].name);
        }
        std::sort(held.begin(), held.end());
        std::sort(listed.begin(), listed.end());
        if (held != listed || !guard_.MayTakeWhole(folder, held)) {
            return false;
        }
        if (backup_ != nullptr) {
            // A folder that no rename can take (another file system, no room for the run on
            // it) makes none of the others any likelier: they go entry by entry.
            wholeFolders_ = backup_->KeepTree(folder, attributes);
            return wholeFolders_;
        }
        if (DosDeleteTree(folder) == NO_ERROR) {
            return true;
        }
        partlyGone_ = folder;
        return false;
    }

    std::vector<ListAnswers::Confirmed>& confirmed_;
    BackupRun* backup_;
    NotDeleted& notDeleted_;
    const DeleteGuard& guard_;
    CaseVariantCheck variants_;
    std::vector<PendingFolder> pending_;
    std::string partlyGone_;  // a folder whose removal as a whole stopped part way
    bool wholeFolders_ = true;
    bool failed_ = false;
};

// Removes the confirmed applications from the user profile; the system profile is never
// changed. False when one could not be removed.
bool RemoveApplications(std::vector<ListAnswers::Confirmed>& confirmed, BackupRun* backup,
                        NotDeleted& notDeleted, const std::atomic<bool>& stop) {
    bool completed = true;
    for (ListAnswers::Confirmed& application : confirmed) {
        if (stop.load()) {
            break;
        }
        const bool removed = backup != nullptr
                                 ? backup->KeepApplication(application.name)
                                 : PrfWriteProfileData(HINI_USERPROFILE, application.name.c_str(),
                                                       nullptr, nullptr, 0);
        application.state = removed ? ListAnswers::State::Gone : ListAnswers::State::Failed;
        if (!removed) {
            notDeleted.Add(IDS_CANNOT_DELETE, application.name);
            completed = false;
        }
    }
    return completed;
}

// NoConfigSys: a plain machine, with no CONFIG.SYS to put back and no profile copies. NotReached:
// a stop came before it.
enum class ConfigRestore { Restored, NothingSaved, Failed, NoConfigSys, NotReached };

// CONFIG.SAV over the live CONFIG.SYS, replaced as a whole or not at all. With a backup run, a
// CONFIG.SYS that cannot be kept is not replaced. Without a CONFIG.SAV there is nothing to lose
// by going on, and nothing a second attempt could do better.
ConfigRestore RestoreConfigSys(const std::string& programDirectory, BackupRun* backup) {
    if (IsPlainMachine()) {
        return ConfigRestore::NoConfigSys;
    }
    const std::string saved = WorkFilePath(programDirectory, kConfigBackupFile);
    FILESTATUS3 status;
    const bool nothingSaved =
        DosQueryPathInfo(saved, FIL_STANDARD, &status) == ERROR_FILE_NOT_FOUND;
    const bool replaced =
        !nothingSaved &&
        (backup != nullptr ? backup->ReplaceConfigSys(saved, BootConfigSysPath())
                           : DosCopy(saved, BootConfigSysPath(), DCPY_EXISTING) == NO_ERROR);
    if (replaced) {
        return ConfigRestore::Restored;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Fehler beim Überschreiben der Datei CONFIG.SYS !",
                  "Quorin Nuvel", 0, MB_OK | MB_ERROR);
    return nothingSaved ? ConfigRestore::NothingSaved : ConfigRestore::Failed;
}

// The work files of the cycle, once it has been taken back.
void RemoveWorkFiles(HWND mainWindow, const std::string& directory, ConfigRestore config) {
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kChangesFile));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSnapshotFile));
    if (config == ConfigRestore::NoConfigSys) {
        return;
    }
    if (config == ConfigRestore::Restored) {
        ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigBackupFile));
    }
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kUserProfileCopy));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSystemProfileCopy));
    // Under the bare name it was written and deleted by before: with another current directory
    // than the program directory, a path in the program directory would miss it.
    ForceDeleteFile(mainWindow, kProfileChangesFile);
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigChangesFile));
}

// A delete that stopped before its end: the work files stay as they are, so that the same delete
// can be run again once the cause is gone, and the actions are those the work files allow.
bool StopUnfinished(WorkflowSurface& surface, HWND commandWindow, std::string_view reason,
                    std::string_view status = "Löschen nicht abgeschlossen !") {
    if (!reason.empty()) {
        WinMessageBox(HWND_DESKTOP, commandWindow, reason, "Quorin Nuvel", 0, MB_OK | MB_ERROR);
    }
    PostStatusText(commandWindow, status);
    surface.EnableFromWorkFiles();
    return false;
}

// "Löschen beendet !" with what stays: " 3 Einträge bleiben erhalten."
std::string WithKept(std::string status, std::size_t kept) {
    if (kept != 0) {
        status += ' ' + GroupedNumber(kept) +
                  (kept == 1 ? " Eintrag bleibt erhalten." : " Einträge bleiben erhalten.");
    }
    return status;
}

// One delete from its questions to its end; the worker holds it while it acts.
struct DeleteRun {
    explicit DeleteRun(HWND mainWindow) : notDeleted(mainWindow) {}

    std::shared_ptr<FolderLock> lock;
    std::string programDirectory;
    DeleteGuard guard;
    std::optional<BackupRun> backup;
    NotDeleted notDeleted;
    ListAnswers files;
    ListAnswers applications;
    bool questionsStopped = false;
    ConfigRestore config = ConfigRestore::NotReached;

    // Set by "Abbruch"; read by the worker between two entries.
    std::atomic<bool> stop{false};
    // Written by the worker, read on the main thread after WMU_DELETE_DONE.
    bool filesCompleted = true;
    bool applicationsCompleted = true;
    bool reachedTheEnd = true;

    BackupRun* keep() { return backup ? &*backup : nullptr; }

    // The worker's part: the confirmed entries, then the confirmed applications.
    void Remove(HWND commandWindow) {
        DeleteProgress progress(commandWindow,
                                files.confirmed().size() + applications.confirmed().size());
        FileWalk walk(files.confirmed(), keep(), guard, notDeleted);
        reachedTheEnd = walk.Run(progress, stop, questionsStopped);
        filesCompleted = walk.Completed();
        if (reachedTheEnd) {
            applicationsCompleted =
                RemoveApplications(applications.confirmed(), keep(), notDeleted, stop);
            reachedTheEnd = !stop.load();
        }
    }
};

// The delete whose worker runs; only the main thread touches it.
std::shared_ptr<DeleteRun>& Running() {
    static std::shared_ptr<DeleteRun> running;
    return running;
}

}  // namespace

bool DeleteProgram(WorkflowSurface& surface, HWND commandWindow) {
    const WorkflowSettings settings = surface.Settings();
    const std::string& directory = settings.programDirectory;
    auto lock = LockForAction(commandWindow, directory);
    if (!lock) {
        return false;
    }
    surface.DisableActions();
    PostStatusText(commandWindow, "");
    const HWND mainWindow = surface.MainWindow();
    auto run = std::make_shared<DeleteRun>(mainWindow);
    run->lock = std::move(lock);
    run->programDirectory = directory;
    if (!run->guard.Load(mainWindow, directory)) {
        return StopUnfinished(surface, commandWindow, {});
    }
    // On a plain machine the delete says so first, before anything is asked.
    if (IsPlainMachine()) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, PlainDeleteText(), "Programm löschen", 0,
                      MB_OK | MB_INFORMATION);
    }
    SelectionList* const files = surface.FileList();
    SelectionList* const applications = surface.ApplicationList();
    const bool askEach = settings.options.Askfordelete != 0;
    if (!askEach &&
        WinMessageBox(HWND_DESKTOP, commandWindow,
                      WholeDeleteQuestion(CountSelected(files, IsNewEntryLine),
                                          CountSelected(applications, AnyLine), !IsPlainMachine(),
                                          settings.options.Backup != 0),
                      kWholeDeleteCaption, 0, MB_OKCANCEL | MB_QUERY | MB_MOVEABLE) != MBID_OK) {
        return StopUnfinished(surface, commandWindow, {}, "Löschen abgebrochen !");
    }
    DeleteQuestions questions(askEach);
    if (files != nullptr) {
        run->files.Ask(*files, questions, commandWindow, kFileQuestion, IsNewEntryLine, FileName);
    }
    if (applications != nullptr) {
        run->applications.Ask(*applications, questions, commandWindow, kApplicationQuestion,
                              AnyLine, ApplicationName);
    }
    run->questionsStopped = questions.stopped();
    if (settings.options.Backup != 0) {
        run->backup.emplace(WinQueryAnchorBlock(mainWindow), directory);
    }
    // CONFIG.SYS goes back once every question is answered and before any entry goes: when it
    // cannot, nothing else has been touched yet, and the saved configuration stays with every
    // other work file for the next attempt. After "Beenden" it stays as it is.
    if (!run->questionsStopped) {
        run->config = RestoreConfigSys(directory, run->keep());
        if (run->config == ConfigRestore::Failed) {
            return StopUnfinished(surface, commandWindow, {});
        }
    }
    Running() = run;
    surface.ShowDeleteRunning(true);
    StartWorker([run = std::move(run), commandWindow]() mutable {
        run->Remove(commandWindow);
        run.reset();  // the main thread ends the delete and lets the lock go
        WinPostMsg(commandWindow, WMU_DELETE_DONE, nullptr, nullptr);
    });
    return true;
}

DeleteOutcome EndDeleteProgram(WorkflowSurface& surface, HWND commandWindow) {
    const std::shared_ptr<DeleteRun> run = std::exchange(Running(), nullptr);
    if (!run) {
        return {};
    }
    surface.ShowDeleteRunning(false);
    PostDetailText(commandWindow, "");
    const std::size_t kept = run->files.Kept() + run->applications.Kept();
    const bool completed = run->filesCompleted && run->applicationsCompleted;
    if (!completed || !run->reachedTheEnd || run->questionsStopped) {
        if (SelectionList* files = surface.FileList()) {
            run->files.ShowWhatIsLeft(*files);
        }
        if (SelectionList* applications = surface.ApplicationList()) {
            run->applications.ShowWhatIsLeft(*applications);
        }
    }
    if (!completed) {
        StopUnfinished(surface, commandWindow,
                       std::string(kNotCompleted) + run->notDeleted.Lines());
        return {false, kept};
    }
    run->notDeleted.Show();
    if (!run->reachedTheEnd || run->questionsStopped) {
        StopUnfinished(
            surface, commandWindow, {},
            WithKept(run->reachedTheEnd ? "Löschen angehalten !" : "Löschen abgebrochen !", kept));
        return {false, kept};
    }
    RemoveWorkFiles(surface.MainWindow(), run->programDirectory, run->config);
    PostStatusText(commandWindow, WithKept("Löschen beendet !", kept));
    surface.EnableSave();
    surface.RemoveResultPages();
    return {true, kept};
}

bool StopDeleteProgram() {
    const std::shared_ptr<DeleteRun>& run = Running();
    if (!run) {
        return false;
    }
    run->stop.store(true);
    return true;
}

void SetDeleteStepHook(std::function<void(std::size_t)> hook) {
    StepHook() = std::move(hook);
}
