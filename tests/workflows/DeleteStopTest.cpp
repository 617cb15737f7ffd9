// Stopping and skipping in "Programm löschen": "Alle löschen" and "Beenden" settle every entry
// still to come, and an "Abbruch" while the worker removes stops it between two entries. A
// delete that ends early leaves its work files and a list of what is left, for the next one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>

#include "CliRun.h"
#include "WindowCycle.h"
#include "platform/dos/Search.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "workflows/DeleteProgram.h"
#include "workflows/DeleteQuestions.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAreArray;

bool IsNewEntry(const std::string& item) {
    return item.rfind("neu : ", 0) == 0;
}

bool Everything(const std::string&) {
    return true;
}

std::vector<std::string> NewEntriesListed() {
    std::vector<std::string> listed;
    for (const std::string& item : ListItems(Program().windows.filePage.list)) {
        if (IsNewEntry(item)) {
            listed.push_back(item);
        }
    }
    return listed;
}

class DeleteStopFixture {
  protected:
    // Save, install, find, every new entry and application selected.
    Installation SaveInstallFind(const std::function<void(const FixtureMachine&)>& more = {}) {
        cycle.Command(IDM_SAVE_SYSTEM);
        Installation installed = Install(cycle.machine());
        if (more) {
            more(cycle.machine());
        }
        cycle.Command(IDM_FIND_CHANGES);
        WindowCycle::Select(Program().windows.filePage.list, IsNewEntry);
        WindowCycle::Select(Program().windows.profilePage.list, Everything);
        cycle.TakeBoxes();
        return installed;
    }

    // A listed entry, looked up as the delete does: the list spells names in lower case.
    static bool Exists(const std::string& listed) {
        FILEFINDBUF3 found;
        return DosFindEntry(listed.substr(6), FILE_DIRECTORY | FILE_SYSTEM, &found) == NO_ERROR;
    }

    WindowCycle cycle;
};

// The answers of the user to the questions, in their order, and what the delete then says.
struct AnswerCase {
    const char* name;
    std::vector<ULONG> answers;  // to the first questions; OK to the rest
    std::size_t questions;       // asked in all
    bool completed;
    const char* status;
    std::size_t gone = 0;  // entries deleted by a delete that stopped
};

class DeleteAnswersTest : public DeleteStopFixture, public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DeleteAnswersTest, AnAnswerForAllSettlesTheRest) {
    const AnswerCase& row = GetParam();
    const Installation installed = SaveInstallFind();
    const std::string config = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
    const std::set<std::string> workFiles = WorkFilesPresent(cycle.machine());
    std::size_t asked = 0;
    cycle.AnswerBy([&](const MessageBoxRequest& box) -> ULONG {
        EXPECT_EQ(box.buttons.size(), 4u);
        return asked < row.answers.size() ? row.answers[asked++] : (++asked, MBID_OK);
    });

    cycle.Command(IDM_DELETE_PROGRAM);

    std::vector<std::string> questions;
    for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
        ASSERT_TRUE(IsDeleteQuestion(box)) << box.caption << ": " << box.text;
        questions.push_back("neu : " + box.text);
    }
    EXPECT_EQ(questions.size(), row.questions);
    EXPECT_EQ(cycle.StatusLine1(), row.status);
    EXPECT_EQ(WorkFilesPresent(cycle.machine()).empty(), row.completed);
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\CONFIG.SYS") == config, !row.completed);
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile) == kUserProfileBefore, row.completed);
    if (row.completed) {
        return;
    }
    // Stopped: the entries confirmed before went, nothing else did, and the list holds the rest.
    EXPECT_EQ(WorkFilesPresent(cycle.machine()), workFiles);
    EXPECT_TRUE(cycle.DeleteEnabled());
    std::vector<std::string> left;
    for (const std::string& entry : installed.newEntries) {
        const bool confirmed =
            std::find(questions.begin(), questions.end() - 1, entry) != questions.end() - 1;
        EXPECT_TRUE(confirmed || Exists(entry)) << entry;
        if (Exists(entry)) {
            left.push_back(entry);
        }
    }
    // What was confirmed went, but a confirmed folder holding entries not asked about stays.
    EXPECT_EQ(installed.newEntries.size() - left.size(), row.gone);
    EXPECT_THAT(NewEntriesListed(), UnorderedElementsAreArray(left));

    // The next delete takes what is left, and the machine is as before the installation.
    cycle.AnswerBy({});
    cycle.Command(IDM_DELETE_PROGRAM);
    EXPECT_EQ(cycle.TakeBoxes().size(), left.size() + installed.applications.size());
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
    for (const std::string& entry : installed.newEntries) {
        EXPECT_FALSE(Exists(entry)) << entry;
    }
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile), kUserProfileBefore);
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeleteAnswersTest,
    ::testing::Values(
        AnswerCase{"AllAtTheFirst", {MBID_DELETE_ALL}, 1, true, "Löschen beendet !"},
        AnswerCase{"AllAtTheSecond", {MBID_OK, MBID_DELETE_ALL}, 2, true, "Löschen beendet !"},
        AnswerCase{
            "OneKept", {MBID_CANCEL}, 12, true, "Löschen beendet ! 1 Eintrag bleibt erhalten."},
        AnswerCase{"StopAtTheThird",
                   {MBID_OK, MBID_OK, MBID_STOP},
                   3,
                   false,
                   "Löschen angehalten ! 10 Einträge bleiben erhalten.",
                   2},
        AnswerCase{"StopInsideAConfirmedFolder",
                   {MBID_OK, MBID_OK, MBID_OK, MBID_STOP},
                   4,
                   false,
                   "Löschen angehalten ! 10 Einträge bleiben erhalten.",
                   2},
        AnswerCase{"StopAtTheFirst",
                   {MBID_STOP},
                   1,
                   false,
                   "Löschen angehalten ! 12 Einträge bleiben erhalten.",
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

class DeleteAbortTest : public DeleteStopFixture, public ::testing::Test {
  protected:
    void TearDown() override { SetDeleteStepHook({}); }
};

// A long delete with Backup and one question: its progress is in the status lines, its
// push-button is "Abbruch", and an Abbruch stops it after the entry at hand. Every entry is then
// either whole where it was or in the backup run, the list names those where they were, the work
// files stay, and the run puts back what went.
TEST_F(DeleteAbortTest, AbbruchStopsBetweenTwoEntriesAndTheRunPutsThemBack) {
    const WindowRegistry& windows = Program().windows;
    WinSendMsg(WinWindowFromID(windows.optionsPage2, IDC_BACKUP), BM_CLICK, nullptr, nullptr);
    WinSendMsg(WinWindowFromID(windows.optionsPage2, IDC_ASK_EACH), BM_CLICK, nullptr, nullptr);
    ASSERT_EQ(Program().options.Backup, 1u);
    ASSERT_EQ(Program().options.Askfordelete, 0u);
    constexpr int kFiles = 300;
    const auto fileName = [](int number) {
        char name[32];
        std::snprintf(name, sizeof name, "C:\\DATA\\f%03d.txt", number);
        return std::string(name);
    };
    SaveInstallFind([&](const FixtureMachine& machine) {
        for (int number = 0; number < kFiles; ++number) {
            machine.WriteHostFile(fileName(number), "content " + std::to_string(number));
        }
    });
    const std::vector<std::string> listedBefore = NewEntriesListed();
    ASSERT_EQ(listedBefore.size(), 310u);
    const auto outside = [this] {
        HostTree tree = TreeOf(cycle.machine().DriveFolder('C'));
        tree.erase("OS2/OS2.INI");
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind("QUORIN", 0) == 0; });
        return tree;
    };
    const HostTree installed = outside();
    const std::set<std::string> workFiles = WorkFilesPresent(cycle.machine());

    std::promise<void> reached;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool signalled = false;
    SetDeleteStepHook([&](std::size_t done) {
        if (done >= 100 && !signalled) {
            signalled = true;
            reached.set_value();
            released.wait();
        }
    });
    // Asked from the file page, the delete shows its progress on the main page.
    WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.filePage.pageId), nullptr);
    cycle.Send(IDM_DELETE_PROGRAM);
    std::future<void> atStep = reached.get_future();
    while (atStep.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        cycle.PumpFor(std::chrono::milliseconds(1));
    }
    cycle.PumpFor(std::chrono::milliseconds(20));
    EXPECT_THAT(cycle.StatusLine1(), MatchesRegex("Lösche [0-9.]+ von 312 Einträgen"));
    EXPECT_EQ(LONGFROMMR(
                  WinSendMsg(windows.notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))),
              windows.mainPageId);
    EXPECT_EQ(WindowText(windows.deleteButton), "Abbruch");
    EXPECT_TRUE(WinIsWindowEnabled(windows.deleteButton));
    EXPECT_FALSE(MenuItemEnabled(IDM_DELETE_PROGRAM));
    WinSendMsg(windows.deleteButton, BM_CLICK, nullptr, nullptr);
    cycle.PumpFor(std::chrono::milliseconds(20));
    release.set_value();
    cycle.WaitForWorkers();

    EXPECT_EQ(WindowText(windows.deleteButton), "Programm löschen");
    EXPECT_TRUE(cycle.DeleteEnabled());
    EXPECT_EQ(WorkFilesPresent(cycle.machine()), workFiles);
    // What is listed is where it was, whole; what is not listed went.
    const std::vector<std::string> left = NewEntriesListed();
    EXPECT_GT(left.size(), 150u);
    EXPECT_LT(left.size(), 220u);
    for (const std::string& entry : listedBefore) {
        const bool listed = std::find(left.begin(), left.end(), entry) != left.end();
        EXPECT_EQ(Exists(entry), listed) << entry;
    }
    for (int number = 0; number < kFiles; ++number) {
        if (fs::exists(cycle.machine().HostPath(fileName(number)))) {
            EXPECT_EQ(cycle.machine().ReadHostFile(fileName(number)),
                      "content " + std::to_string(number));
        }
    }
    EXPECT_EQ(cycle.StatusLine1(), "Löschen abgebrochen ! " + std::to_string(left.size() + 2) +
                                       " Einträge bleiben erhalten.");
    EXPECT_EQ(ReadProfileApplications(cycle.machine(), kUserProfile).size(), 4u);

    const CliRun restore = RunQuorinCli(cycle.machine(), "restore");
    ASSERT_EQ(restore.status, 0) << restore.out << restore.err;
    EXPECT_THAT(Differences(installed, outside()), IsEmpty());
}

}  // namespace
