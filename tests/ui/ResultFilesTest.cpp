// Loading the result files into the lists of the result pages: DIFFDATA.DAT on
// WMU_LOAD_FILE_CHANGES, CONFIG.DIF when the start-up check asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChangeRecordBytes.h"
#include "UiSession.h"
#include "core/Notifications.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "ui/ProgramState.h"
#include "ui/ResultFiles.h"
#include "ui/ResultPages.h"

namespace {

// Every test gets a session of its own with the program already started. SetUp counts the boxes
// that start-up showed and NewBoxCount subtracts them, so a test sees only the boxes it caused
// itself.
class ResultFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(session.Start(), 0);
        // Handles the messages start-up left in the queue before the boxes are counted; a box
        // shown by a late one would otherwise be charged to the test.
        session.Pump();
        boxesBefore = session.Boxes().size();
    }

    // The message goes to the main client, but the lines land in the list of the file page, so
    // that page is made first. WinSendMsg returns after the message has been handled, so the list
    // can be read straight away.
    std::vector<std::string> LoadFileChangesFrom(const std::string& bytes) {
        session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", bytes);
        EnsureFilePage();
        WinSendMsg(Program().windows.mainClient, WMU_LOAD_FILE_CHANGES, nullptr, nullptr);
        return ListItems(Program().windows.filePage.list);
    }

    std::size_t NewBoxCount() { return session.Boxes().size() - boxesBefore; }

    UiSession session;
    std::size_t boxesBefore = 0;
};

using Lines = std::vector<std::string>;

// A record is a kind byte, a four-byte length with the low byte first, and the path; the length
// includes the path's closing zero. Kind n is shown as neu, c as geändert, and both d and x as
// gelöscht. The list ends at the first record that is not sound: lines before it stay, records
// after it are not shown, and no box appears.
TEST_F(ResultFilesTest, CompleteRecordsBecomeLinesAndDamageEndsTheListQuietly) {
    // 3 + 400 = 403 characters, well beyond the 260 that a fixed path buffer might hold.
    const std::string longPath = "c:\\" + std::string(400, 'l');
    const struct {
        const char* name;
        // A std::string, because the contents hold zero bytes; literals with a zero inside are
        // passed with a byte count, or they would end at that zero.
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"empty file", "", {}},
        {"new and removed entries",
         ChangeRecordBytes('n', "c:\\new") + ChangeRecordBytes('d', "c:\\old") +
             ChangeRecordBytes('x', "c:\\other"),
         {"neu : c:\\new", "gelöscht : c:\\old", "gelöscht : c:\\other"}},
        {"changed entries", ChangeRecordBytes('c', "c:\\rewritten"), {"geändert : c:\\rewritten"}},
        {"a path longer than 260 bytes is shown whole",
         ChangeRecordBytes('n', longPath),
         {"neu : " + longPath}},
        {"first record of length 0",
         ChangeRecordWithLength('n', 0, "") + ChangeRecordBytes('n', "c:\\a"),
         {}},
        {"last record cut short",
         ChangeRecordBytes('n', "c:\\a") + ChangeRecordBytes('n', "c:\\bcd").substr(0, 8),
         {"neu : c:\\a"}},
        {"a kind byte alone at the end", ChangeRecordBytes('n', "c:\\a") + "n", {"neu : c:\\a"}},
        {"a length field cut short",
         ChangeRecordBytes('d', "c:\\a") + std::string("n\x05\x00", 3),
         {"gelöscht : c:\\a"}},
        {"an absurd length",
         ChangeRecordBytes('n', "c:\\a") + ChangeRecordWithLength('n', 0x7FFFFFFF, "c:\\b") +
             ChangeRecordBytes('n', "c:\\c"),
         {"neu : c:\\a"}},
        {"just over the longest path",
         ChangeRecordWithLength('n', 65537, std::string(65537, 'p')),
         {}},
        // Cut at its zero the path would name c:\programs, which the entry lies in.
        {"a zero inside a path",
         ChangeRecordBytes('n', "c:\\a") +
             ChangeRecordBytes('n', std::string("c:\\programs\0new.exe", 19)) +
             ChangeRecordBytes('n', "c:\\b"),
         {"neu : c:\\a"}},
        {"a path without its zero",
         ChangeRecordBytes('n', "c:\\a") + ChangeRecordWithLength('n', 4, "c:\\b"),
         {"neu : c:\\a"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The page outlives the case and loading appends, so the lines of the previous case would
        // otherwise be compared too.
        WinSendMsg(Program().windows.filePage.list, LM_DELETEALL, nullptr, nullptr);
        EXPECT_EQ(LoadFileChangesFrom(entry.bytes), entry.expected);
    }
    EXPECT_EQ(NewBoxCount(), 0u);
}

// Loading does not clear the list. A caller that wants only the new lines has to empty it first,
// as the loop over the damaged files does.
TEST_F(ResultFilesTest, LinesAreAddedToWhatTheListAlreadyHolds) {
    EnsureFilePage();
    AppendListLine(Program().windows.filePage.list, "neu : c:\\earlier");
    EXPECT_EQ(LoadFileChangesFrom(ChangeRecordBytes('n', "c:\\later")),
              (Lines{"neu : c:\\earlier", "neu : c:\\later"}));
}

// No DIFFDATA.DAT is written here, so opening it fails. That costs one box and leaves the existing
// line alone.
TEST_F(ResultFilesTest, AMissingFileIsReportedAndLeavesTheListAsItWas) {
    EnsureFilePage();
    AppendListLine(Program().windows.filePage.list, "neu : c:\\kept");
    WinSendMsg(Program().windows.mainClient, WMU_LOAD_FILE_CHANGES, nullptr, nullptr);
    EXPECT_EQ(ListItems(Program().windows.filePage.list), Lines{"neu : c:\\kept"});
    const std::vector<MessageBoxRequest> boxes = session.Boxes();
    // One new box also means that the vector is not empty and that its last entry is not a box
    // from start-up.
    ASSERT_EQ(NewBoxCount(), 1u);
    const MessageBoxRequest& box = boxes.back();
    EXPECT_EQ(box.text, "Folgende Datei kann nicht geöffnet werden : C:\\QUORIN\\diffdata.dat");
    EXPECT_EQ(box.caption, "QuorinNuvel");
    EXPECT_EQ(box.style, 64u);
    EXPECT_EQ(box.parent, HWND_DESKTOP);
    EXPECT_EQ(box.owner, Program().windows.mainClient);
    EXPECT_EQ(box.windowId, 0u);
}

// Lines are separated by zero bytes. SET A=1, two zeros, SET B=2 and a zero make 7 + 2 + 7 + 1 =
// 17 bytes, and the empty string between the two zeros is dropped. Unlike a path in DIFFDATA.DAT,
// a last line without its zero is still shown.
TEST_F(ResultFilesTest, ConfigChangesShowEveryNonEmptyLineInFileOrder) {
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"three lines",
         std::string("SET A=1\0SET B=2\0LIBPATH=.\0", 26),
         {"SET A=1", "SET B=2", "LIBPATH=."}},
        {"empty file", "", {}},
        {"two zero bytes in a row",
         std::string("SET A=1\0\0SET B=2\0", 17),
         {"SET A=1", "SET B=2"}},
        {"a last line without its zero",
         std::string("SET A=1\0REM last", 16),
         {"SET A=1", "REM last"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        session.machine().WriteHostFile("C:\\QUORIN\\CONFIG.DIF", entry.bytes);
        WinSendMsg(Program().windows.configPage.list, LM_DELETEALL, nullptr, nullptr);
        LoadConfigChanges();
        EXPECT_EQ(ListItems(Program().windows.configPage.list), entry.expected);
    }
    // Four loads leave a single Config.Sys tab, so the page is reused once it exists.
    EXPECT_EQ(NotebookTabs(), (Lines{"Hauptseite", "Optionen", "", "Config.Sys"}));
}

// A missing CONFIG.DIF is no error, in contrast to a missing DIFFDATA.DAT: the page appears with
// an empty list.
TEST_F(ResultFilesTest, AMissingConfigDifMakesThePageWithoutAMessage) {
    LoadConfigChanges();
    EXPECT_TRUE(Program().windows.configPage.exists);
    EXPECT_TRUE(ListItems(Program().windows.configPage.list).empty());
    EXPECT_EQ(NewBoxCount(), 0u);
}

// The result is 1 whether the page was just made or was there already. Tabs follow the order of
// the first requests.
TEST_F(ResultFilesTest, EachResultPageIsMadeOnceAndInTheOrderAsked) {
    EXPECT_EQ(EnsureConfigPage(), 1);
    EXPECT_EQ(EnsureFilePage(), 1);
    EXPECT_EQ(EnsureConfigPage(), 1);
    EXPECT_EQ(EnsureFilePage(), 1);
    EXPECT_EQ(NotebookTabs(), (Lines{"Hauptseite", "Optionen", "", "Config.Sys", "Dateisystem"}));
}

}  // namespace
