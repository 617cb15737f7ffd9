// The start-up and shutdown sequences: the frame and its menu, the options in and out, the
// find-attribute mask, the help instance, and what a missing settings or help file does.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "FixtureProfiles.h"
#include "UiSession.h"
#include "platform/pm/Menu.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/Startup.h"

namespace {

constexpr std::string_view kProgramSettings = "C:\\QUORIN\\QUORIN.INI";

// The whole settings file as a map from application to key to raw bytes. The version takes two
// bytes and each option four, low byte first. Because it is complete, it can be written before a
// start and also compared with what ReadProfile returns, as the death test does.
ProfileMap SettingsWithOptions(std::uint32_t quickscan, std::uint32_t drivemap) {
    return {{"Path", {{"programPath", Sz("C:\\QUORIN")}}},
            {"Program", {{"Version", U16Le(10)}}},
            {"Optionen",
             {{"Askfordelete", U32Le(1)},
              {"Quickscan", U32Le(quickscan)},
              {"Drivemap", U32Le(drivemap)},
              {"Delete", U32Le(0)},
              {"Alldrives", U32Le(0)}}}};
}

// The buffer size travels in the upper half of the first parameter next to the item id. The answer
// is the length of the text without its closing zero, so resizing removes the unused rest of the
// 256 bytes; without that step the comparison with a literal would fail.
std::string MenuItemText(USHORT id) {
    const HWND menu = WinWindowFromID(Program().windows.mainFrame, FID_MENU);
    std::string text(256, '\0');
    const ULONG length =
        LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, 256), MPFROMP(text.data())));
    text.resize(length);
    return text;
}

// Compares text, caption, style, id, parent and owner together, so the box can be told from others
// that share some of them. Its owner is the desktop, not the main client as in the message about
// the settings file.
bool IsHelpUnusableBox(const MessageBoxRequest& box) {
    return box.text == "Hilfe nicht nutzbar !" && box.caption == "Fehler" && box.style == 16384u &&
           box.windowId == 1u && box.parent == HWND_DESKTOP && box.owner == HWND_DESKTOP;
}

// Uses the default session, with settings and help file in place. The help checks at the end are
// the counterpart of the test with an unusable help file.
TEST(StartupTest, ShowsTheFrameWithItsMenuAndMakesTheHelpInstance) {
    UiSession session;
    ASSERT_EQ(session.Start(), 0);
    const WindowRegistry& windows = Program().windows;
    EXPECT_EQ(WindowText(windows.mainFrame), "Quorin Nuvel 0.99");
    EXPECT_TRUE(WinIsWindowVisible(windows.mainFrame));
    SWP frame;
    WinQueryWindowPos(windows.mainFrame, &frame);
    EXPECT_EQ(frame.cx, 500);
    EXPECT_EQ(frame.cy, 350);
    EXPECT_EQ(WinWindowFromID(windows.mainFrame, FID_CLIENT), windows.mainClient);

    // A tilde stands before the letter that PM underlines as the item's mnemonic; it is part of
    // the stored text and has to match as well.
    const struct {
        USHORT id;
        const char* text;
    } items[] = {
        {IDM_FILE, "~Datei"},
        {IDM_EXIT, "Programm ~beenden"},
        {IDM_ACTIONS, "~Aktionen"},
        {IDM_SAVE_SYSTEM, "~System sichern"},
        {IDM_FIND_CHANGES, "~Veränderungen suchen"},
        {IDM_DELETE_PROGRAM, "Programm ~löschen"},
        {IDM_HELP, "~Hilfe"},
        {IDM_HELP_USING, "~Verwenden der Hilfefunktion"},
        {IDM_HELP_PROCEDURE, "Allgemeine Vorgehensweise"},
        {IDM_HELP_INDEX, "~Hilfeindex"},
        {IDM_HELP_CONTENTS, "~Inhalt"},
        {IDM_PRODUCT_INFO, "~Produktinformation"},
    };
    // On a first start the start-up check leaves only "System sichern" of the actions enabled.
    for (const auto& item : items) {
        EXPECT_EQ(MenuItemText(item.id), item.text);
        EXPECT_EQ(MenuItemEnabled(item.id),
                  item.id != IDM_FIND_CHANGES && item.id != IDM_DELETE_PROGRAM)
            << item.text;
    }
    // The separator is expected to report itself disabled, so it is checked apart from the items
    // that carry text.
    EXPECT_FALSE(MenuItemEnabled(IDM_SEPARATOR));

    EXPECT_NE(windows.helpInstance, NULLHANDLE);
    // Looks for the help message by its content and not by an empty list, since a default session
    // shows other boxes at start-up, such as the one about reset options.
    for (const MessageBoxRequest& box : session.Boxes()) {
        EXPECT_FALSE(IsHelpUnusableBox(box));
    }
    // Comes from programPath in the settings file; without that file the value is Fehler, as a
    // later test shows.
    EXPECT_EQ(Program().programDirectory, "C:\\QUORIN");
}

// Quickscan 1 alone selects the other mask. A value of 2 is kept in the options as it was read,
// yet gives the same mask as 0, so the choice is a comparison with 1 and not a test for non-zero.
TEST(StartupTest, TheFindAttributeMaskFollowsQuickscan) {
    const struct {
        std::uint32_t quickscan;
        ULONG mask;
    } cases[] = {{0, 52}, {1, 4112}, {2, 52}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.quickscan);
        UiSession session;
        // Written after the session has laid out its own files and before Start reads them, so
        // these options are the ones that count.
        WriteProfile(session.machine(), kProgramSettings, SettingsWithOptions(entry.quickscan, 4));
        ASSERT_EQ(session.Start(), 0);
        EXPECT_EQ(Program().options.Quickscan, entry.quickscan);
        EXPECT_EQ(Program().findAttributeMask, entry.mask);
    }
}

// A file that is absent and one that cannot be used must end the same way: no help instance, one
// message as the last box of the start-up, and a program that keeps running.
TEST(StartupTest, WithoutAUsableHelpFileItSaysSoOnceAndTheHelpCommandsDoNothing) {
    const struct {
        const char* name;
        UiSessionSetup setup;
    } cases[] = {
        {"missing", {.helpFile = false}},
        {"broken", {.helpLibrary = std::string("<panel id=\"first\" title=\"x\">")}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        UiSession session(entry.setup);
        ASSERT_EQ(session.Start(), 0);
        EXPECT_EQ(Program().windows.helpInstance, NULLHANDLE);
        std::vector<MessageBoxRequest> boxes = session.Boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_TRUE(IsHelpUnusableBox(boxes.back())) << boxes.back().text;
        // Start-up may show several boxes, so the later check compares against this number instead
        // of expecting none.
        const std::size_t boxesAfterStart = boxes.size();
        // The help commands stay available in the menu, so each of them has to cope with a null
        // help instance. They are sent directly to the main client and must return 0.
        for (const USHORT command :
             {IDM_HELP_INDEX, IDM_HELP_USING, IDM_HELP_PROCEDURE, IDM_HELP_CONTENTS}) {
            EXPECT_EQ(LONGFROMMR(WinSendMsg(Program().windows.mainClient, WM_COMMAND,
                                            MPFROM2SHORT(command, 0), nullptr)),
                      0u);
        }
        // Also delivers anything the commands posted, so a box that came late would still be
        // counted on the next line. False means that no WM_QUIT was waiting.
        EXPECT_FALSE(session.Pump());
        EXPECT_EQ(session.Boxes().size(), boxesAfterStart);
    }
}

// Start still returns 0 with a damaged settings file. The failure shows in the first box and in a
// WM_QUIT left in the queue, so the program ends when its message loop begins and not inside the
// start-up.
TEST(StartupTest, ADamagedSettingsFileIsReportedAndTheProgramEndsAfterStartUp) {
    UiSession session({.settingsFiles = false});
    session.machine().WriteHostFile("QUORIN.INI", "not a profile");
    ASSERT_EQ(session.Start(), 0);
    const std::vector<MessageBoxRequest> boxes = session.Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].text,
              "Fehler beim Öffnen der Ini-Datei.\nDas Programm kann nicht fortgesetzt werden !");
    EXPECT_EQ(boxes[0].caption, "Quorin");
    EXPECT_EQ(boxes[0].style, 16448u);
    EXPECT_EQ(boxes[0].owner, Program().windows.mainClient);
    RunMessageLoop();  // returns at once: WM_QUIT is waiting
}

// A missing settings file is treated more mildly than a damaged one: the directory gets the text
// Fehler as its value and no WM_QUIT is posted.
TEST(StartupTest, WithoutASettingsFileTheProgramDirectoryIsFehler) {
    UiSession session({.settingsFiles = false});
    ASSERT_EQ(session.Start(), 0);
    EXPECT_EQ(Program().programDirectory, "Fehler");
    EXPECT_FALSE(session.Pump()) << "the program runs on";
}

// The options the program holds when the run ends, and how it ends.
void ChangeOptionsAsThePagesWould() {
    // Changes the live options directly, without going through the option pages. The new values 1,
    // 0x1C and 1 differ from the defaults 0, 4 and 0, so a file that was never rewritten cannot
    // pass for a saved one.
    Options& options = Program().options;
    options.Quickscan = 1;
    options.Drivemap = 0x1C;
    options.Alldrives = 1;
}

// Closing the frame and choosing the menu item are two routes to the same end; after either one
// the settings file must hold the changed options.
TEST(StartupTest, OptionsSurviveANormalEndWhicheverWayItIsChosen) {
    const struct {
        const char* name;
        ULONG msg;
        USHORT command;
    } endings[] = {{"closing the frame", WM_CLOSE, 0}, {"Programm beenden", WM_COMMAND, IDM_EXIT}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        UiSession session;
        ASSERT_EQ(session.Start(), 0);
        ChangeOptionsAsThePagesWould();
        // Posted, not sent, so that the message is handled inside RunMessageLoop as in a real run.
        // For WM_CLOSE the command value is 0.
        WinPostMsg(Program().windows.mainClient, ending.msg, MPFROM2SHORT(ending.command, 0),
                   nullptr);
        RunMessageLoop();
        EXPECT_EQ(session.ShutDown(), 0);
        const ProfileMap settings = ReadProfile(session.machine(), kProgramSettings);
        // Compares the stored bytes of the whole section: the three changed options, and
        // Askfordelete and Delete with the values they had before. If the section is missing, at()
        // throws and the test fails.
        EXPECT_EQ(settings.at("Optionen"),
                  (std::map<std::string, std::string>{{"Askfordelete", U32Le(1)},
                                                      {"Quickscan", U32Le(1)},
                                                      {"Drivemap", U32Le(0x1C)},
                                                      {"Delete", U32Le(0)},
                                                      {"Alldrives", U32Le(1)}}));
    }
}

// The default session has a settings file but no options that can be read, so the program falls
// back to its defaults and says so. Ending normally then writes them, which the next start can
// read.
TEST(StartupTest, AFirstRunSaysTheOptionsAreResetAndWritesTheDefaultsAtTheEnd) {
    UiSession session;
    ASSERT_EQ(session.Start(), 0);
    // Counts the message by its text, because other boxes may appear; it has to come exactly once.
    int optionBoxes = 0;
    for (const MessageBoxRequest& box : session.Boxes()) {
        if (box.text == "Fehler beim Lesen der Optionen.\nDas Programm setzt Optionen zurück !") {
            ++optionBoxes;
            EXPECT_EQ(box.caption, "Quorin");
            EXPECT_EQ(box.style, 16448u);
        }
    }
    EXPECT_EQ(optionBoxes, 1);
    WinPostMsg(Program().windows.mainClient, WM_CLOSE, nullptr, nullptr);
    RunMessageLoop();
    session.ShutDown();
    EXPECT_EQ(ReadProfile(session.machine(), kProgramSettings).at("Optionen"),
              (std::map<std::string, std::string>{{"Askfordelete", U32Le(1)},
                                                  {"Quickscan", U32Le(0)},
                                                  {"Drivemap", U32Le(4)},
                                                  {"Delete", U32Le(0)},
                                                  {"Alldrives", U32Le(0)}}));
}

// Options live in memory until a normal end, so a killed run must leave the settings file
// untouched. The suite name ends in DeathTest, which makes GoogleTest run it ahead of the ordinary
// suites.
TEST(StartupDeathTest, OptionsChangedInARunThatEndsAbnormallyAreLost) {
    // The fast style forks and goes on from this point, so the child shares the parent's fixture
    // files. The threadsafe style would run the test again from its beginning in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The parent never starts this session, so its destructor has nothing to shut down and cannot
    // write options of its own.
    UiSession session;
    WriteProfile(session.machine(), kProgramSettings, SettingsWithOptions(0, 4));
    // The child runs the program and dies inside its loop, without leaving it.
    EXPECT_EXIT(
        {
            if (session.Start() == 0) {
                ChangeOptionsAsThePagesWould();
                // Gives the loop a message to handle after the options have changed, so the child
                // dies as a running program would. SIGKILL cannot be caught, so no destructor or
                // exit handler gets to save anything.
                WinPostMsg(Program().windows.mainClient, WM_COMMAND,
                           MPFROM2SHORT(CMD_STATUS_TEXT, 0), nullptr);
                session.Pump();
            }
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // Read by the parent after the child is gone. The whole file is compared, not just the
    // options.
    EXPECT_EQ(ReadProfile(session.machine(), kProgramSettings), SettingsWithOptions(0, 4));
}

}  // namespace
