// The dispatcher with every message it handles: commands from the menu and the push-buttons,
// status texts and completion messages of the workers, list lines, pages, ending the program.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ChangeRecordBytes.h"
#include "UiSession.h"
#include "core/Notifications.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ActionControls.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"
#include "workflows/WorkerThreads.h"

namespace {

// Plays messages into the client's dispatcher in a started session and reads back what the user
// would see: status lines, lists, tabs, enabled actions and message boxes. Sent messages have
// taken effect when WinSendMsg returns, while posted ones wait for session.Pump() or the loop in
// WhileWorkerRuns. Tests that need a worker either play one on a thread of their own or start a
// real workflow and wait for its threads to end. Window handles come from the global Program(), so
// nothing may be looked up before SetUp has started the session.
class ClientWndProcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so no test runs on windows
        // that were not made.
        ASSERT_EQ(session.Start(), 0);
        session.Pump();
        // All three enabled, as after the frame is made: the start-up check restricts them on a
        // machine without work files, which is not what these tests are about.
        for (const Action action :
             {Action::SaveSystem, Action::FindChanges, Action::DeleteProgram}) {
            EnableAction(action, TRUE);
        }
        // Taken last, so that whatever the start-up showed stays out of NewBoxes().
        boxesBefore = session.Boxes().size();
    }

    // The boxes shown since the start-up sequence ended.
    std::vector<MessageBoxRequest> NewBoxes() {
        // One local vector supplies both iterators. With 2 boxes before and 5 now, the last 3 are
        // returned; the record must only grow for this to hold.
        const std::vector<MessageBoxRequest> all = session.Boxes();
        return {all.begin() + static_cast<std::ptrdiff_t>(boxesBefore), all.end()};
    }

    // Puts the id in the low half of the first parameter, where WM_COMMAND carries it, and names
    // the menu as source even for push-button ids. Because it is sent, the workflow's part on the
    // main thread is over when the result comes back.
    static MRESULT Command(HWND window, USHORT id) {
        return WinSendMsg(window, WM_COMMAND, MPFROM2SHORT(id, 0), MPFROM2SHORT(CMDSRC_MENU, 0));
    }

    // Runs `work` on a thread of its own while the main thread runs the real message loop; the
    // worker ends the loop with WM_QUIT once it is done, after everything it posted or sent.
    template <typename Work>
    void WhileWorkerRuns(Work work) {
        // Looked up before the thread starts, so the worker gets a plain handle and need not read
        // Program().
        const HWND client = Program().windows.mainClient;
        std::thread worker([&] {
            work(client);
            WinPostMsg(client, WM_QUIT, nullptr, nullptr);
        });
        QMSG message;
        const HAB hab = Program().windows.anchorBlock;
        // WinGetMsg returns FALSE for WM_QUIT. While the loop runs, it also lets messages sent by
        // the worker be handled, without which its WinSendMsg would not return.
        while (WinGetMsg(hab, &message, NULLHANDLE, 0, 0)) {
            WinDispatchMsg(hab, &message);
        }
        // Joined only after the loop: a join before it would wait for a worker that may itself be
        // waiting for this thread to answer a sent message.
        worker.join();
    }

    // Handles messages until the workers of a workflow have ended.
    void WaitForWorkers() {
        // Pumping inside the loop is needed, since a worker that sends a message stands still
        // until this thread handles it. The short sleep keeps the wait from spinning.
        while (WorkersRunning()) {
            session.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A worker may post its completion message after the last pump in the loop and then end;
        // this pump handles it, so callers see the final texts and states.
        session.Pump();
    }

    // Reads the push-button and its menu item together. A difference is recorded as a failure but
    // does not stop the test, and the button's state is what the caller gets.
    static bool ActionEnabled(HWND button, USHORT menuItem) {
        const bool buttonEnabled = WinIsWindowEnabled(button) != FALSE;
        EXPECT_EQ(buttonEnabled, MenuItemEnabled(menuItem)) << "a pair out of step: " << menuItem;
        return buttonEnabled;
    }
    static bool SaveEnabled() {
        return ActionEnabled(Program().windows.saveButton, IDM_SAVE_SYSTEM);
    }
    static bool FindEnabled() {
        return ActionEnabled(Program().windows.findButton, IDM_FIND_CHANGES);
    }
    static bool DeleteEnabled() {
        return ActionEnabled(Program().windows.deleteButton, IDM_DELETE_PROGRAM);
    }

    UiSession session;
    std::size_t boxesBefore = 0;
};

// Each command and the first box of its workflow (the delete asks nothing when nothing is
// selected).
struct WorkflowCommand {
    // Menu items and push-buttons have ids of their own; the two rows of a pair expect the same
    // behaviour.
    USHORT id;
    // A null caption marks the delete rows, and the test branches on it.
    const char* firstCaption;
};
// The rows run in this order on one session, each starting from the files and enabled states the
// row before it left behind. That is why the two delete rows can take different branches.
const WorkflowCommand kWorkflowCommands[] = {
    {IDM_SAVE_SYSTEM, "System wird gesichert"},
    {IDB_SAVE_SYSTEM, "System wird gesichert"},
    {IDM_FIND_CHANGES, "Neues Programm aufnehmen"},
    {IDB_FIND_CHANGES, "Neues Programm aufnehmen"},
    {IDM_DELETE_PROGRAM, nullptr},
    {IDB_DELETE_PROGRAM, nullptr},
};

// Two windows times six commands give twelve runs without a restart in between.
TEST_F(ClientWndProcTest, MenuItemsAndButtonsStartTheSameWorkflowForEitherWindow) {
    const WindowRegistry& windows = Program().windows;
    for (const HWND window : {windows.mainClient, windows.mainPage}) {
        for (const WorkflowCommand& command : kWorkflowCommands) {
            SCOPED_TRACE(command.id);
            // The session keeps the boxes of earlier runs, so this count is also the index of the
            // first box this command shows.
            const std::size_t before = session.Boxes().size();
            EXPECT_EQ(LONGFROMMR(Command(window, command.id)), 0u);
            // On its return the workflow has left enabled only what it promises: a delete that
            // got as far as its worker runs on, its push-button its "Abbruch", until it ends.
            EXPECT_FALSE(FindEnabled());
            // No message is pumped between the command and these checks, so a completion message
            // already posted by a worker cannot have changed the states yet.
            if (command.firstCaption != nullptr) {
                EXPECT_FALSE(DeleteEnabled());
                EXPECT_FALSE(SaveEnabled());
                const std::vector<MessageBoxRequest> boxes = session.Boxes();
                // Fatal, because the index below is valid only if the command has added at least
                // one box.
                ASSERT_GT(boxes.size(), before);
                EXPECT_EQ(boxes[before].owner, window);
                EXPECT_EQ(boxes[before].caption, command.firstCaption);
            } else if (WindowText(windows.deleteButton) == "Abbruch") {
                EXPECT_FALSE(SaveEnabled());
                // Button and menu item differ on purpose while the delete runs: the button
                // cancels, the menu item is off. DeleteEnabled() would report that as a pair out
                // of step, so each is asked by itself.
                EXPECT_TRUE(WinIsWindowEnabled(windows.deleteButton));
                EXPECT_FALSE(MenuItemEnabled(IDM_DELETE_PROGRAM));
            } else {
                // Ended before its worker (here: no work files left by the first delete).
                EXPECT_TRUE(SaveEnabled());
                EXPECT_FALSE(DeleteEnabled());
            }
            // Without this wait, a worker of this row could still post into the checks of the next
            // one.
            WaitForWorkers();
            // Whichever branch a delete took above, it ends in the same state: saving is possible
            // again, deleting is not.
            if (command.firstCaption == nullptr) {
                EXPECT_TRUE(SaveEnabled());
                EXPECT_FALSE(DeleteEnabled());
            }
        }
    }
}

TEST_F(ClientWndProcTest, AClickOnAPushButtonReachesTheDispatcherThroughTheMainPage) {
    const WindowRegistry& windows = Program().windows;
    const struct {
        HWND button;
        const char* statusAfterwards;
    } buttons[] = {{windows.saveButton, "Sichern des Systems beendet !"},
                   {windows.findButton, "Analyse des Systems beendet !"},
                   {windows.deleteButton, "Löschen beendet !"}};
    for (const auto& button : buttons) {
        // The click only queues the button's command, so the workflow has not begun when this call
        // returns.
        WinSendMsg(button.button, BM_CLICK, nullptr, nullptr);
        session.Pump();  // the click's command, and with it the workflow
        WaitForWorkers();
        EXPECT_EQ(WindowText(windows.statusLine1), button.statusAfterwards);
    }
    // A box is owned by the window that received the command, so the main page as owner shows
    // which way the click went. Boxes with other captions are passed over.
    for (const MessageBoxRequest& box : NewBoxes()) {
        if (box.caption == "System wird gesichert" || box.caption == "Neues Programm aufnehmen") {
            EXPECT_EQ(box.owner, windows.mainPage);
        }
    }
}

// The text has to be taken over at the time of posting: the buffer is changed twice and destroyed
// with the worker's function, perhaps before the main thread handles either message.
TEST_F(ClientWndProcTest, StatusTextsShowWhatTheWorkerPostedEvenWhenItReusesItsBuffer) {
    WhileWorkerRuns([](HWND client) {
        std::string buffer = "Analysiere Laufwerk c:";
        PostStatusText(client, buffer);
        buffer = "c:\\os2\\dll";
        PostDetailText(client, buffer);
        buffer = "overwritten before the main thread looked";
    });
    EXPECT_EQ(WindowText(Program().windows.statusLine1), "Analysiere Laufwerk c:");
    EXPECT_EQ(WindowText(Program().windows.statusLine2), "c:\\os2\\dll");
}

TEST_F(ClientWndProcTest, EachStatusCommandSetsOnlyItsOwnLine) {
    const WindowRegistry& windows = Program().windows;
    // 3 + 300 = 303 characters, which the detail line has to give back uncut.
    const std::string longPath = "c:\\" + std::string(300, 'x');
    // The parameter is a bare pointer to the text. Sending keeps that simple, as the text need
    // only live until the call returns.
    WinSendMsg(windows.mainClient, WM_COMMAND, MPFROM2SHORT(CMD_STATUS_TEXT, 0),
               MPFROMP("Löschen beendet !"));
    EXPECT_EQ(WindowText(windows.statusLine1), "Löschen beendet !");
    EXPECT_EQ(WindowText(windows.statusLine2), "");
    // Goes to the main page instead of the client: both windows must treat the status commands
    // alike.
    WinSendMsg(windows.mainPage, WM_COMMAND, MPFROM2SHORT(CMD_DETAIL_TEXT, 0),
               MPFROMP(longPath.c_str()));
    EXPECT_EQ(WindowText(windows.statusLine1), "Löschen beendet !");
    EXPECT_EQ(WindowText(windows.statusLine2), longPath);
    WinSendMsg(windows.mainClient, WM_COMMAND, MPFROM2SHORT(CMD_STATUS_TEXT, 0), MPFROMP(""));
    EXPECT_EQ(WindowText(windows.statusLine1), "");
}

TEST_F(ClientWndProcTest, SaveDoneEnablesSaveAndFindAndEmptiesTheDetailLine) {
    const WindowRegistry& windows = Program().windows;
    // SetUp left all three enabled. Starting from disabled shows that the message itself enables
    // two of them and leaves the delete alone.
    for (const Action action : {Action::SaveSystem, Action::FindChanges, Action::DeleteProgram}) {
        EnableAction(action, FALSE);
    }
    // Gives the detail line a text first, so that its being emptied can be seen.
    WinSendMsg(windows.mainClient, WM_COMMAND, MPFROM2SHORT(CMD_DETAIL_TEXT, 0), MPFROMP("c:\\a"));
    WinPostMsg(windows.mainClient, WMU_SAVE_DONE, nullptr, nullptr);
    session.Pump();
    EXPECT_EQ(WindowText(windows.statusLine1), "Sichern des Systems beendet !");
    EXPECT_EQ(WindowText(windows.statusLine2), "");
    EXPECT_TRUE(SaveEnabled());
    EXPECT_TRUE(FindEnabled());
    EXPECT_FALSE(DeleteEnabled());
}

TEST_F(ClientWndProcTest, AnalysisDoneCountsWhatWasFoundAndEnablesTheDeleteOnlyThen) {
    const WindowRegistry& windows = Program().windows;
    std::string manyNew;
    // 1249 records take the count past a thousand, so the expected text also covers the separator
    // in "1.249".
    for (int i = 0; i < 1249; ++i) {
        manyNew += ChangeRecordBytes('n', "c:\\new\\" + std::to_string(i));
    }
    const struct {
        const char* name;
        std::string changes;     // DIFFDATA.DAT
        const char* configLine;  // in the CONFIG.SYS list, or none
        const char* status;
        const char* counts;
        bool deletable;
    } cases[] = {
        {"entries of each kind",
         manyNew + ChangeRecordBytes('d', "c:\\old") + ChangeRecordBytes('c', "c:\\config.sys"),
         nullptr, "Analyse des Systems beendet !", "1.249 neu · 1 gelöscht · 1 geändert", true},
        {"only a line of CONFIG.SYS", "", "SET NEW=1", "Analyse des Systems beendet !",
         "0 neu · 0 gelöscht · 0 geändert", true},
        {"nothing at all", "", nullptr, "Keine Veränderungen gefunden",
         "0 neu · 0 gelöscht · 0 geändert", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Both calls also run in the second and third case, when the pages exist already, and must
        // still answer 1.
        ASSERT_EQ(EnsureFilePage(), 1);
        ASSERT_EQ(EnsureConfigPage(), 1);
        // The lists outlive a case. "SET NEW=1" left over from the second case would make the
        // third one deletable.
        WinSendMsg(windows.configPage.list, LM_DELETEALL, nullptr, nullptr);
        if (entry.configLine != nullptr) {
            AppendListLine(windows.configPage.list, entry.configLine);
        }
        // Written even when empty, so the records of the case before are replaced.
        session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", entry.changes);
        for (const Action action :
             {Action::SaveSystem, Action::FindChanges, Action::DeleteProgram}) {
            EnableAction(action, FALSE);
        }
        WinSendMsg(windows.mainClient, WM_COMMAND, MPFROM2SHORT(CMD_DETAIL_TEXT, 0),
                   MPFROMP("c:\\a"));
        WinPostMsg(windows.mainClient, WMU_ANALYSIS_DONE, nullptr, nullptr);
        session.Pump();
        EXPECT_EQ(WindowText(windows.statusLine1), entry.status);
        // Unlike the end of a save, the end of an analysis leaves the detail line as it was.
        EXPECT_EQ(WindowText(windows.statusLine2), "c:\\a");
        EXPECT_EQ(WindowText(windows.fileCounts), entry.counts);
        EXPECT_TRUE(SaveEnabled());
        EXPECT_TRUE(FindEnabled());
        EXPECT_EQ(DeleteEnabled(), entry.deletable);
    }
}

TEST_F(ClientWndProcTest, AnActionIsDisabledAndEnabledAsAPairAndAlone) {
    const struct {
        Action action;
        bool save, find, remove;  // enabled afterwards
    } cases[] = {{Action::SaveSystem, false, true, true},
                 {Action::FindChanges, true, false, true},
                 {Action::DeleteProgram, true, true, false}};
    // Every case switches its action on again at the end, so the next one starts with all three
    // enabled.
    for (const auto& entry : cases) {
        EnableAction(entry.action, FALSE);
        EXPECT_EQ(SaveEnabled(), entry.save);
        EXPECT_EQ(FindEnabled(), entry.find);
        EXPECT_EQ(DeleteEnabled(), entry.remove);
        EnableAction(entry.action, TRUE);
        EXPECT_TRUE(SaveEnabled() && FindEnabled() && DeleteEnabled());
    }
}

TEST_F(ClientWndProcTest, AddLineAppendsToTheNamedListOnlyWhileTheWorkerWaits) {
    ASSERT_EQ(EnsureConfigPage(), 1);
    ASSERT_EQ(EnsureFilePage(), 1);
    const WindowRegistry& windows = Program().windows;
    // Filled by the worker and read only after WhileWorkerRuns has joined it, so no lock is
    // needed.
    std::vector<ULONG> results;
    WhileWorkerRuns([&](HWND client) {
        const struct {
            USHORT listId;
            const char* text;
        } lines[] = {{ID_FILE_LIST, "neu : c:\\new"},
                     {ID_CONFIG_LIST, "SET NEW=1"},
                     {1009, "nowhere"},
                     {0, "nowhere"},
                     {ID_PAGE_FILES, "nowhere"},
                     {ID_FILE_LIST, "neu : c:\\new\\file"}};
        for (const auto& line : lines) {
            // This string lives for one pass only. The message is sent, so the main thread has
            // finished with the text before it goes.
            const std::string text = line.text;
            results.push_back(LONGFROMMR(WinSendMsg(
                client, WMU_ADD_LINE, MPFROM2SHORT(line.listId, 0), MPFROMP(text.c_str()))));
        }
    });
    // The answer is 0 for known and unknown lists alike; a sender cannot tell from it whether a
    // line was added.
    EXPECT_EQ(results, std::vector<ULONG>(6, 0));
    EXPECT_EQ(ListItems(windows.filePage.list),
              (std::vector<std::string>{"neu : c:\\new", "neu : c:\\new\\file"}));
    EXPECT_EQ(ListItems(windows.configPage.list), std::vector<std::string>{"SET NEW=1"});
}

// The start makes no result pages, and a line for a missing list must not create one: the tabs
// stay as they were.
TEST_F(ClientWndProcTest, AddLineWithoutTheResultPagesChangesNothing) {
    const HWND client = Program().windows.mainClient;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WMU_ADD_LINE, MPFROM2SHORT(ID_FILE_LIST, 0),
                                    MPFROMP("neu : c:\\x"))),
              0u);
    EXPECT_EQ(NotebookTabs(), (std::vector<std::string>{"Hauptseite", "Optionen", ""}));
}

TEST_F(ClientWndProcTest, ShowFilePageMakesTheFilePageOnceAtTheEnd) {
    const HWND client = Program().windows.mainClient;
    // Both messages are queued before either is handled, as when two requests overlap; the second
    // finds the page made and adds no tab.
    WinPostMsg(client, WMU_SHOW_FILE_PAGE, nullptr, nullptr);
    WinPostMsg(client, WMU_SHOW_FILE_PAGE, nullptr, nullptr);
    session.Pump();
    EXPECT_EQ(NotebookTabs(),
              (std::vector<std::string>{"Hauptseite", "Optionen", "", "Dateisystem"}));
    EXPECT_TRUE(Program().windows.filePage.exists);
    EXPECT_TRUE(ListItems(Program().windows.filePage.list).empty());
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ClientWndProcTest, ShowIniPageMakesTheProfilePageOnceAtTheEnd) {
    const HWND client = Program().windows.mainClient;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WMU_SHOW_INI_PAGE, nullptr, nullptr)), 0u);
    }
    EXPECT_EQ(NotebookTabs(), (std::vector<std::string>{"Hauptseite", "Optionen", "", "USER.INI"}));
    EXPECT_TRUE(Program().windows.profilePage.exists);
    EXPECT_TRUE(ListItems(Program().windows.profilePage.list).empty());
    EXPECT_TRUE(NewBoxes().empty());
}

TEST_F(ClientWndProcTest, ClosingTheFrameAndTheExitItemBothEndTheLoop) {
    const HWND client = Program().windows.mainClient;
    // False means no WM_QUIT has been met. Each later pump consumes the one its own step caused,
    // so no step can pass on the quit of another.
    EXPECT_FALSE(session.Pump());
    WinSendMsg(client, WM_CLOSE, nullptr, nullptr);
    EXPECT_TRUE(session.Pump());
    Command(client, IDM_EXIT);
    EXPECT_TRUE(session.Pump());
    Command(Program().windows.mainPage, IDM_EXIT);
    EXPECT_TRUE(session.Pump());
}

TEST_F(ClientWndProcTest, OtherMessagesGetTheirFixedOrDefaultResults) {
    const HWND client = Program().windows.mainClient;
    // TRUE asks the system to fill the background itself.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WM_ERASEBACKGROUND, nullptr, nullptr)),
              static_cast<ULONG>(TRUE));
    // For WM_CREATE, 0 means that creation may go on.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WM_CREATE, nullptr, nullptr)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WM_PAINT, nullptr, nullptr)), 0u);
    // A command id and, below, a user message that the dispatcher does not know both fall through
    // to 0.
    EXPECT_EQ(LONGFROMMR(Command(client, 999)), 0u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(client, WM_USER + 77, nullptr, nullptr)), 0u);
    EXPECT_FALSE(session.Pump());
    EXPECT_TRUE(NewBoxes().empty());
}

}  // namespace
