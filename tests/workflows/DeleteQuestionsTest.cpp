// How "Programm löschen" asks: once for everything or once per entry, as the key Askfordelete
// says, in the window and in quorin-cli; and the answers that settle the rest of the entries,
// "Alle löschen" and "Beenden".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CliMachineTest.h"
#include "WindowCycle.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "workflows/DeleteQuestions.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::UnorderedElementsAreArray;

// Checks how the delete asks on three levels: the wording of the single question from its counts,
// the window, and quorin-cli with and without a terminal. Tables of cases supply the setting, the
// answers and the expected outcome. The window and command line tests save, install and find
// before they delete, because the delete needs the saved state and the list of changes. They then
// compare the number of questions with what really happened on the machine, so a question that is
// asked but ignored fails too.
bool IsNewEntry(const std::string& item) {
    return item.rfind("neu : ", 0) == 0;
}

bool Everything(const std::string&) {
    return true;
}

struct QuestionCase {
    const char* name;
    std::size_t entries;
    std::size_t applications;
    bool configSys;
    bool backup;
    const char* text;
};

// Needs no machine: the question depends on the four arguments alone.
class WholeDeleteQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(WholeDeleteQuestionTest, NamesTheCountsInGerman) {
    const QuestionCase& row = GetParam();
    EXPECT_EQ(WholeDeleteQuestion(row.entries, row.applications, row.configSys, row.backup),
              row.text);
}

// The rows cover the turns of the wording. Thousands are grouped with dots, so 1234567 reads
// 1.234.567; a count of 1 takes the singular; a count of 0 drops its part; and with nothing at all
// the sentence changes to the work files. The backup flag decides the last sentence alone.
INSTANTIATE_TEST_SUITE_P(
    Counts, WholeDeleteQuestionTest,
    ::testing::Values(
        QuestionCase{"All", 42205, 3, true, false,
                     "42.205 Einträge, 3 Anwendungen und CONFIG.SYS zurücknehmen ?\n\n"
                     "Ohne Backup kann nichts wiederhergestellt werden."},
        QuestionCase{"OneEach", 1, 1, false, true,
                     "1 Eintrag und 1 Anwendung zurücknehmen ?\n\n"
                     "Was gelöscht wird, kommt in ein Backup."},
        QuestionCase{"ConfigSysAlone", 0, 0, true, true,
                     "CONFIG.SYS zurücknehmen ?\n\nWas gelöscht wird, kommt in ein Backup."},
        QuestionCase{"Nothing", 0, 0, false, false,
                     "Nichts ist ausgewählt: nur die Arbeitsdateien löschen ?\n\n"
                     "Ohne Backup kann nichts wiederhergestellt werden."},
        QuestionCase{"Millions", 1234567, 1000, true, false,
                     "1.234.567 Einträge, 1.000 Anwendungen und CONFIG.SYS zurücknehmen ?\n\n"
                     "Ohne Backup kann nichts wiederhergestellt werden."}),
    [](const auto& info) { return std::string(info.param.name); });

// The window: the check box on options page 2 sets the key, and the delete asks as it says.
struct WindowCase {
    const char* name;
    // The box starts ticked, so false makes the test click it once.
    bool askEach;
    ULONG answer;       // to every box
    std::size_t boxes;  // 0: one per entry and application
    // Decides several checks at once: the new folder, CONFIG.SYS, the user profile, the work files
    // and whether delete stays enabled.
    bool deleted;
    const char* status;
};

class AskForDeleteWindowTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    WindowCycle cycle;
};

TEST_P(AskForDeleteWindowTest, TheKeyDecidesBetweenOneQuestionAndOnePerEntry) {
    const WindowCase& row = GetParam();
    const WindowRegistry& windows = Program().windows;
    const HWND box = WinWindowFromID(windows.optionsPage2, IDC_ASK_EACH);
    EXPECT_EQ(WindowText(box), "Jeden Eintrag einzeln bestätigen");
    // The click below toggles the box, so the test depends on it being ticked at the start.
    EXPECT_NE(SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)), 0);
    if (!row.askEach) {
        WinSendMsg(box, BM_CLICK, nullptr, nullptr);
    }
    EXPECT_EQ(Program().options.Askfordelete, row.askEach ? 1u : 0u);
    // The key is stored as ever: four bytes, little-endian.
    ASSERT_EQ(SaveOptions(windows.mainClient, Program().options, "c:\\quorin"), 1);
    EXPECT_EQ(ReadProfile(cycle.machine(), "C:\\QUORIN\\QUORIN.INI")["Optionen"]["Askfordelete"],
              U32Le(row.askEach ? 1 : 0));

    cycle.Command(IDM_SAVE_SYSTEM);
    const Installation installed = Install(cycle.machine());
    // Read after the installation, so finding the same content after the delete means that
    // CONFIG.SYS was not taken back.
    const std::string config = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
    cycle.Command(IDM_FIND_CHANGES);
    WindowCycle::Select(windows.filePage.list, IsNewEntry);
    WindowCycle::Select(windows.profilePage.list, Everything);
    // Clears the boxes of save and find, so that the count below holds those of the delete alone.
    // The answer is set only afterwards and so cannot influence the earlier steps.
    cycle.TakeBoxes();
    cycle.AnswerBy([&row](const MessageBoxRequest&) { return row.answer; });

    cycle.Command(IDM_DELETE_PROGRAM);

    const std::vector<MessageBoxRequest> boxes = cycle.TakeBoxes();
    if (row.askEach) {
        // With this installation that is 10 entries and 2 applications, so 12 boxes.
        ASSERT_EQ(boxes.size(), installed.newEntries.size() + installed.applications.size());
        for (const MessageBoxRequest& asked : boxes) {
            EXPECT_TRUE(IsDeleteQuestion(asked)) << asked.caption;
            EXPECT_THAT(asked.buttons, Not(IsEmpty()));
        }
    } else {
        // Has to be an ASSERT, since boxes[0] is read next and would not exist if nothing was
        // asked.
        ASSERT_EQ(boxes.size(), row.boxes);
        EXPECT_EQ(boxes[0].caption, "Programm löschen");
        // std::to_string sets no dots between thousands, so this matches the question only while
        // the installation has fewer than 1,000 new entries.
        EXPECT_EQ(boxes[0].text, std::to_string(installed.newEntries.size()) +
                                     " Einträge, 2 Anwendungen und CONFIG.SYS zurücknehmen ?\n\n"
                                     "Ohne Backup kann nichts wiederhergestellt werden.");
        EXPECT_EQ(boxes[0].style, MB_OKCANCEL | MB_QUERY | MB_MOVEABLE);
    }
    EXPECT_EQ(fs::exists(cycle.machine().HostPath("C:\\NEWAPP")), !row.deleted);
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\CONFIG.SYS") == config, !row.deleted);
    // After a declined delete the installed applications are still in the profile, so it must
    // differ from the earlier one.
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile) == kUserProfileBefore, row.deleted);
    EXPECT_EQ(WorkFilesPresent(cycle.machine()).empty(), row.deleted);
    EXPECT_EQ(cycle.StatusLine1(), row.status);
    EXPECT_EQ(cycle.DeleteEnabled(), !row.deleted);
    if (!row.deleted) {
        // Nothing asked is lost: the selection stands for the next delete.
        std::vector<std::string> selected;
        // Each call returns the next selected index after the one passed in, starting from
        // LIT_FIRST. Feeding the result back moves the loop on until LIT_NONE ends it.
        for (LONG index = LIT_FIRST;
             (index = LONGFROMMR(WinSendMsg(windows.filePage.list, LM_QUERYSELECTION,
                                            MPFROMINDEX(index), nullptr))) != LIT_NONE;) {
            selected.push_back(ListItems(windows.filePage.list)[static_cast<std::size_t>(index)]);
        }
        EXPECT_THAT(selected, UnorderedElementsAreArray(installed.newEntries));
    }
}

// The last two rows differ only in the answer, so the different outcome comes from that one box.
INSTANTIATE_TEST_SUITE_P(
    Modes, AskForDeleteWindowTest,
    ::testing::Values(WindowCase{"EachEntry", true, MBID_OK, 0, true, "Löschen beendet !"},
                      WindowCase{"OnceConfirmed", false, MBID_OK, 1, true, "Löschen beendet !"},
                      WindowCase{"OnceDeclined", false, MBID_CANCEL, 1, false,
                                 "Löschen abgebrochen !"}),
    [](const auto& info) { return std::string(info.param.name); });

// quorin-cli follows the same key: --yes answers the one question or every one of them, and
// without --yes and a terminal nothing is asked and nothing deleted.
struct CliCase {
    const char* name;
    std::uint32_t askEach;
    const char* arguments;
    int status;
    // Counts the questions about files and folders only; those about applications have another
    // wording. That is why the row with 10 here belongs to a delete of 12 items.
    std::size_t entryQuestions;
    std::size_t wholeQuestions;
    const char* said;
};

class AskForDeleteCliTest : public CliMachineTest, public ::testing::WithParamInterface<CliCase> {};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". The prompts counted here cannot overlap themselves.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST_P(AskForDeleteCliTest, TheKeyDecidesHowTheDeleteAsks) {
    const CliCase& row = GetParam();
    // The key is written under both names, so the result does not depend on which of them
    // quorin-cli reads. The stored settings are read first, and the other keys are written back as
    // they were.
    for (const char* settings : {"QUORIN.INI", "C:\\QUORIN\\QUORIN.INI"}) {
        ProfileMap stored = ReadProfile(machine, settings);
        stored["Optionen"]["Askfordelete"] = U32Le(row.askEach);
        WriteProfile(machine, settings, stored);
    }
    ASSERT_EQ(Run("save").status, 0);
    const Installation installed = Install(machine);
    ASSERT_EQ(Run("find").status, 0);

    const CliRun deleted = Run(row.arguments);

    EXPECT_EQ(deleted.status, row.status) << deleted.err;
    EXPECT_EQ(Occurrences(deleted.err, "Lösche Datei : "), row.entryQuestions) << deleted.err;
    EXPECT_EQ(Occurrences(deleted.err, "Programm löschen "), row.wholeQuestions) << deleted.err;
    EXPECT_THAT(deleted.err, HasSubstr(row.said));
    // The exit status doubles as the sign that nothing was deleted: the rows that expect a failure
    // are those in which no answer could be given.
    EXPECT_EQ(fs::exists(machine.HostPath("C:\\NEWAPP")), row.status != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AskForDeleteCliTest,
    ::testing::Values(CliCase{"EachEntryYes", 1, "delete --yes", 0, 10, 0, "delete done"},
                      CliCase{"OnceYes", 0, "delete --yes", 0, 0, 1,
                              "Programm löschen 10 Einträge, 2 Anwendungen und CONFIG.SYS "
                              "zurücknehmen ?"},
                      CliCase{"EachEntryUnanswered", 1, "delete", 1, 0, 0,
                              "delete asks about every entry, and standard input is no terminal"},
                      CliCase{"OnceUnanswered", 0, "delete", 1, 0, 0,
                              "delete asks once before it deletes, and standard input is no "
                              "terminal"}),
    [](const auto& info) { return std::string(info.param.name); });

// On a terminal (here a pseudo-terminal that `script` gives quorin-cli) an entry's question offers
// the box's own answers by their first letter: "a" deletes the rest unasked, "b" stops.
struct TerminalCase {
    const char* name;
    // Holds a backslash and an n, not a line break; printf in the shell turns them into the Enter
    // key.
    const char* typed;
    int status;
    std::size_t questions;
    bool newAppGone;
    const char* said;
};

class TerminalAnswersTest : public CliMachineTest,
                            public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalAnswersTest, TheLetterOfAnAnswerSettlesTheRest) {
    const TerminalCase& row = GetParam();
    // The key is left as the machine has it, and the prompts expected below are those for single
    // entries.
    ASSERT_EQ(Run("save").status, 0);
    Install(machine);
    ASSERT_EQ(Run("find").status, 0);
    const std::string output = machine.root() + "/terminal.txt";
    // The -e option makes script return the exit status of quorin-cli, and the pipeline returns
    // that of script. The typescript goes to /dev/null, while the terminal output is caught in the
    // file. The command stands between double quotes, so it must not contain any itself.
    const std::string command = "printf '" + std::string(row.typed) + "' | script -qec \"" +
                                QuorinCliCommand(machine, "delete") + "\" /dev/null > '" + output +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(output);
    const std::string said{std::istreambuf_iterator<char>(file), {}};

    // std::system returns a wait status, from which the exit code can be read only after a normal
    // exit. Otherwise -1 is used, which matches no row.
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, row.status) << said;
    EXPECT_EQ(Occurrences(said, "[j/N, a = Alle löschen, b = Beenden]"), row.questions) << said;
    EXPECT_EQ(!fs::exists(machine.HostPath("C:\\NEWAPP")), row.newAppGone) << said;
    EXPECT_THAT(said, HasSubstr(row.said));
}

// In the second row "j" deletes one item and "b" stops at the next question. Of 10 entries and 2
// applications, 12 - 1 = 11 are kept, and the folder is still there.
INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalAnswersTest,
    ::testing::Values(TerminalCase{"AllAtTheFirst", "a\\n", 0, 1, true, "delete done"},
                      TerminalCase{"StopAtTheSecond", "j\\nb\\n", 1, 2, false,
                                   "delete did not complete; 11 entries kept"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
