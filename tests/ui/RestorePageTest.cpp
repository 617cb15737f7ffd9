// The page "Wiederherstellen": the backup runs listed with what each holds, the newest first; the
// selected run put back with every refusal in one box, shown, and discarded after one question.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiSession.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/RestorePage.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every test begins with two backup runs of one file each and with the page already open. The
// newer run is row 0 of the list and the older one is row 1.
class RestorePageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session.machine().WriteHostFile("C:\\TOOLS\\Tool.exe", "tool");
        session.machine().WriteHostFile("C:\\TOOLS\\More.txt", "more");
        // The runs are made before the program starts, the older one first. Keeping a file takes
        // it away from its place, so afterwards neither Tool.exe nor More.txt is in C:\TOOLS until
        // a run is put back.
        BackupRun older(0, "C:\\QUORIN");
        ASSERT_TRUE(older.KeepFile("c:\\tools\\tool.exe"));
        olderRun = RunName(older);
        BackupRun newer(0, "C:\\QUORIN");
        ASSERT_TRUE(newer.KeepFile("c:\\tools\\more.txt"));
        newerRun = RunName(newer);
        ASSERT_EQ(session.Start(), 0);
        session.Pump();
        // Opens the page with the command that the menu item sends, so the path from the menu to
        // the filled list is tested too.
        WinSendMsg(Program().windows.mainClient, WM_COMMAND, MPFROM2SHORT(IDM_RESTORE, 0),
                   MPFROM2SHORT(CMDSRC_MENU, 0));
        session.Pump();
        boxesBefore = session.Boxes().size();
    }

    // The folder's last path component, which is the name that ListBackupRuns returns and RunTitle
    // reads. Without a backslash, rfind gives npos, adding 1 wraps to 0, and the whole string is
    // returned.
    static std::string RunName(const BackupRun& run) {
        return run.folder().substr(run.folder().rfind('\\') + 1);
    }

    HWND RunList() const { return Program().windows.restorePage.list; }

    void Select(LONG index) {
        WinSendMsg(RunList(), LM_SELECTITEM, MPFROMLONG(static_cast<ULONG>(index)),
                   MPFROMSHORT(TRUE));
    }

    // The button of the page, pressed as a click presses it.
    void Press(USHORT button) {
        // The list and the buttons are children of the same page, so the button is found through
        // the list's parent.
        WinSendMsg(WinWindowFromID(WinQueryWindow(RunList(), QW_PARENT), button), BM_CLICK, nullptr,
                   nullptr);
        session.Pump();
    }

    // Only the boxes since boxesBefore. A test may move that mark forward to count anew for each
    // of its cases.
    std::vector<MessageBoxRequest> NewBoxes() const {
        const std::vector<MessageBoxRequest> all = session.Boxes();
        return {all.begin() + static_cast<std::ptrdiff_t>(boxesBefore), all.end()};
    }

    UiSession session;
    std::string olderRun;
    std::string newerRun;
    std::size_t boxesBefore = 0;
};

TEST_F(RestorePageTest, TheMenuItemListsTheRunsNewestFirstWithWhatTheyHold) {
    const WindowRegistry& windows = Program().windows;
    EXPECT_THAT(NotebookTabs(), ::testing::Contains("Wiederherstellen"));
    const std::vector<std::string> lines = ListItems(RunList());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], StartsWith(RunTitle(newerRun) + "   1 Eintrag   "));
    EXPECT_THAT(lines[1], StartsWith(RunTitle(olderRun) + "   1 Eintrag   "));
    EXPECT_THAT(lines[0], HasSubstr("ohne CONFIG.SYS   keine Anwendungen"));
    EXPECT_THAT(lines[0], HasSubstr("Bytes"));
    EXPECT_THAT(WindowText(windows.statusLine2), HasSubstr("2 Sicherungen halten 2 Einträge"));

    Select(1);
    Press(IDB_RUN_SHOW);
    // The run was made with a path in small letters, but the page shows the directory and file
    // names as they are spelled on the disk.
    EXPECT_THAT(ListItems(windows.runContents), ElementsAre("Datei : c:\\TOOLS\\Tool.exe"));
}

TEST_F(RestorePageTest, ZuruecklegenPutsTheRunBackAndNamesEveryRefusalInOneBox) {
    FixtureMachine& machine = session.machine();
    machine.WriteHostFile("C:\\TOOLS\\More.txt", "made again");  // in the way of the newer run
    Select(0);
    Press(IDB_RUN_RESTORE);
    std::vector<MessageBoxRequest> boxes = NewBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Wiederherstellen");
    EXPECT_THAT(boxes[0].text,
                HasSubstr("refused file: c:\\TOOLS\\More.txt: exists; not replaced"));
    EXPECT_EQ(machine.ReadHostFile("C:\\TOOLS\\More.txt"), "made again");
    // A run with a refusal is kept, so nothing in it is lost. This list has the oldest run first,
    // the reverse of the page.
    EXPECT_EQ(ListBackupRuns("C:\\QUORIN"), (std::vector<std::string>{olderRun, newerRun}));

    // The refused run still holds row 0, so the older one is still at row 1.
    Select(1);
    Press(IDB_RUN_RESTORE);
    // The mark was not moved, so the one box counted here is the one from the first attempt.
    EXPECT_EQ(NewBoxes().size(), 1u) << "a run that went back whole needs no box";
    EXPECT_EQ(machine.ReadHostFile("C:\\TOOLS\\Tool.exe"), "tool");
    // Once everything in a run is back in its place, the run itself is gone, from the disk and
    // from the list.
    EXPECT_EQ(ListBackupRuns("C:\\QUORIN"), (std::vector<std::string>{newerRun}));
    EXPECT_EQ(ListItems(RunList()).size(), 1u);
    EXPECT_EQ(WindowText(Program().windows.statusLine1), "Wiederherstellen beendet !");
}

TEST_F(RestorePageTest, VerwerfenAsksOnceAndDiscardsOnlyOnYes) {
    // Both cases share one session, so their order matters: No has to leave both runs in place for
    // Yes to have the same newer run to discard.
    const struct {
        ULONG answer;
        std::size_t runsLeft;
    } cases[] = {{MBID_NO, 2}, {MBID_YES, 1}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answer);
        boxesBefore = session.Boxes().size();
        Select(0);
        // The answer has to be ready before the press, because the question is asked while the
        // press is being handled.
        session.Answer(entry.answer);
        Press(IDB_RUN_DROP);
        const std::vector<MessageBoxRequest> boxes = NewBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_THAT(boxes[0].text, HasSubstr("Die Sicherung vom " + RunTitle(newerRun) +
                                             " (1 Eintrag) verwerfen?"));
        EXPECT_EQ(ListBackupRuns("C:\\QUORIN").size(), entry.runsLeft);
        EXPECT_EQ(ListItems(RunList()).size(), entry.runsLeft);
    }
    EXPECT_EQ(ListBackupRuns("C:\\QUORIN"), (std::vector<std::string>{olderRun}));
    // Discarding does not put anything back: the file that the newer run had taken is now gone for
    // good.
    EXPECT_FALSE(fs::exists(session.machine().HostPath("C:\\TOOLS\\More.txt")));
}

// Eight digits, a dash and six digits are rearranged, and a further dash and number becomes the
// bracketed count. A name that differs from this pattern anywhere, by a short time, a letter among
// the digits or a trailing character, comes back unchanged.
TEST(RunTitleTest, ARunFolderNameReadsAsDateAndTime) {
    const struct {
        const char* run;
        const char* title;
    } cases[] = {
        {"20261217-072119", "17.12.2026 07:21:19"},
        {"20261217-072119-2", "17.12.2026 07:21:19 (2)"},
        {"20261217-0721", "20261217-0721"},
        {"2026121x-072119", "2026121x-072119"},
        {"20261217-072119x", "20261217-072119x"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(RunTitle(entry.run), entry.title) << entry.run;
    }
}

}  // namespace
