// quorin-cli delete: "Programm löschen" on the workflow of the window. Its lists are the "neu : "
// entries of DIFFDATA.DAT and the applications of DIFF.INI; as the key Askfordelete says, the
// workflow asks about each on its own or once about all, answered on the terminal or by --yes.
// Without either nothing is deleted: a question nobody can answer must not count as consent.
#include <cstdio>
#include <memory>

#include "cli/CliSurface.h"
#include "cli/ConsolePresenter.h"
#include "cli/ProgressDisplay.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/pm/Console.h"
#include "workflows/DeleteProgram.h"
#include "workflows/PlainMachine.h"
#include "workflows/WorkerThreads.h"

namespace {

// Both may be given together; the dry run then wins, because RunDeleteCommand tests it first.
struct DeleteArguments {
    bool yes = false;
    bool dryRun = false;
};

bool ParseArguments(const std::vector<std::string>& arguments, DeleteArguments& parsed) {
    for (const std::string& argument : arguments) {
        if (argument == "--yes") {
            parsed.yes = true;
        } else if (argument == "--dry-run") {
            parsed.dryRun = true;
        } else {
            std::fprintf(stderr, "quorin-cli: delete: unknown argument '%s'\n", argument.c_str());
            return false;
        }
    }
    return true;
}

// rfind with position 0 matches only at the start of the line. The entries keep their prefix and
// their order, and other kinds of change are left out.
std::vector<std::string> NewEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        if (line.rfind(kNewEntryPrefix, 0) == 0) {
            entries.push_back(line);
        }
    }
    return entries;
}

// What the delete would do, on standard output; nothing is changed.
int PrintPlan(CliSession& session, const std::vector<std::string>& entries,
              const std::vector<std::string>& applications) {
    // The lists are the very ones a real delete would walk, so the plan shows every entry that
    // could be asked about.
    std::puts("[Dateisystem]");
    for (const std::string& entry : entries) {
        std::puts(entry.c_str());
    }
    std::puts("[USER.INI]");
    for (const std::string& application : applications) {
        std::puts(application.c_str());
    }
    const std::string& directory = session.programDirectory();
    std::printf("[Config.Sys]\n%s <- %s\n", BootConfigSysPath().c_str(),
                WorkFilePath(directory, kConfigBackupFile).c_str());
    session.progress().Line("dry run: nothing was changed");
    return 0;
}

// Everything that can stop the command without a change is checked first: arguments, the change
// list, the dry run and the means of answering. Only then are the presenter and the surface set up
// and the workflow started.
int RunDeleteCommand(CliSession& session, const std::vector<std::string>& arguments) {
    DeleteArguments parsed;
    if (!ParseArguments(arguments, parsed)) {
        return 2;
    }
    std::vector<std::string> lines;
    // A damaged change list ends the command here, before anything is deleted on the strength of a
    // part of it.
    if (!ReadChangeLines(session.programDirectory(), lines)) {
        session.progress().Line(
            "quorin-cli: " + WorkFilePath(session.programDirectory(), kChangesFile) +
            " cannot be read: run 'quorin-cli find' first");
        return 1;
    }
    const std::vector<std::string> entries = NewEntries(lines);
    // Unlike the change list, a missing or unreadable profile file does not stop the command; it
    // only leaves no applications to delete.
    const std::vector<std::string> applications = ProfileApplications(kProfileChangesFile);
    // Comes before the terminal test, so a dry run also works from a script.
    if (parsed.dryRun) {
        return PrintPlan(session, entries, applications);
    }
    if (!parsed.yes && !StandardInputIsTerminal()) {
        session.progress().Line(
            std::string("quorin-cli: delete asks ") +
            (session.options().Askfordelete != 0 ? "about every entry" : "once before it deletes") +
            ", and standard input is no terminal; nothing was deleted (give --yes to confirm all, "
            "or --dry-run to see them)");
        return 1;
    }

    // Must exist before DeleteProgram starts, since the workflow's questions are answered through
    // it, and it has to last until errors() is read below.
    const ConsolePresenter boxes(parsed.yes ? QuestionAnswers::Yes : QuestionAnswers::Terminal);
    CliSurface surface(session);
    // The surface gets copies of the lists and owns them while the workflow marks entries as done.
    surface.SetLists(std::make_unique<EntrySelection>(entries),
                     std::make_unique<EntrySelection>(applications));
    DeleteOutcome outcome;
    // EndDeleteProgram runs only after a delete that started, once RunWorker has returned and the
    // workers have been waited for. Its outcome, not RunWorker's result, decides what is reported;
    // if the delete did not start, the outcome keeps its default values.
    if (DeleteProgram(surface, session.window())) {
        session.RunWorker(WaitForWorkers, WMU_DELETE_DONE);
        outcome = EndDeleteProgram(surface, session.window());
    }
    session.progress().Finish();
    // With three entries kept, a finished delete on a plain machine reports "delete done: work
    // files removed; 3 entries kept". With none kept, nothing is added.
    const std::string kept =
        outcome.kept == 0 ? "" : "; " + std::to_string(outcome.kept) + " entries kept";
    if (!outcome.completed) {
        session.progress().Line("delete did not complete" + kept +
                                ": the work files are kept; run delete again for what is left");
        return 1;
    }
    const std::string done =
        (IsPlainMachine() ? "work files removed" : "CONFIG.SYS restored, work files removed") +
        kept;
    // The delete has run to its end at this point, but an error box on the way still makes the
    // exit status 1, so that a script notices.
    if (boxes.errors() != 0) {
        session.progress().Line("delete done, with the errors above: " + done);
        return 1;
    }
    session.progress().Line("delete done: " + done);
    return 0;
}

// Constructing this object registers the command; nothing else refers to it. readsSettings and
// boot keep their defaults, so RunDeleteCommand runs only after ReadSettings has succeeded and can
// rely on the program directory and the options.
const CliCommandRegistration kDeleteCommand{
    {"delete", "[--yes] [--dry-run]",
     "Programm löschen: delete the new entries and applications you confirm, restore CONFIG.SYS",
     RunDeleteCommand}};

}  // namespace
