// The start-up check: which work files exist decides the box, and the answer decides which
// actions stay enabled or which result pages appear.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FixtureProfiles.h"
#include "UiSession.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

using Lines = std::vector<std::string>;

enum class Box { None, Saved, Analysed };

// The defaulted comparison covers all three flags, so one EXPECT_EQ settles the state of the three
// actions.
struct Enabled {
    bool save, find, remove;
    bool operator==(const Enabled&) const = default;
};

constexpr Enabled kAll{true, true, true};
constexpr Enabled kOnlySave{true, false, false};
// Expected when find is chosen in the Saved box; the same answer in the Analysed box leaves kAll.
constexpr Enabled kOnlyFind{false, true, false};

// An action can be reached through a button and a menu item, and both have to be switched
// together. A mismatch is recorded as a failure with the menu id, and the function goes on to
// return the button's state. ASSERT macros would not compile here, since they need a function that
// returns void.
bool ActionEnabled(HWND button, USHORT menuItem) {
    const bool enabled = WinIsWindowEnabled(button) != FALSE;
    EXPECT_EQ(enabled, MenuItemEnabled(menuItem)) << "a pair out of step: " << menuItem;
    return enabled;
}

// Needs a started session, because the window handles come from Program().
Enabled Actions() {
    const WindowRegistry& windows = Program().windows;
    return {ActionEnabled(windows.saveButton, IDM_SAVE_SYSTEM),
            ActionEnabled(windows.findButton, IDM_FIND_CHANGES),
            ActionEnabled(windows.deleteButton, IDM_DELETE_PROGRAM)};
}

// One DIFFDATA.DAT record of a new entry.
std::string NewRecord(const std::string& path) {
    // The length counts the closing zero and fills the lowest of four length bytes; the three
    // zeros after it are the higher ones. For c:\app\app.exe it is 14 + 1 = 15. One byte is enough
    // for paths of up to 254 characters.
    const auto length = static_cast<char>(path.size() + 1);
    return std::string("n") + length + std::string(3, '\0') + path + '\0';
}

// The third page has a tab without text and still takes its place in the list.
const Lines kBaseTabs = {"Hauptseite", "Optionen", ""};
const Lines kResultTabs = {"Hauptseite", "Optionen", "", "Config.Sys", "USER.INI", "Dateisystem"};

// Pointers to members instead of handles: the table is filled before a session starts, and each
// case makes its own windows, so the handle can be looked up only at the check.
constexpr HWND WindowRegistry::*kSave = &WindowRegistry::saveButton;
constexpr HWND WindowRegistry::*kFind = &WindowRegistry::findButton;
constexpr HWND WindowRegistry::*kDelete = &WindowRegistry::deleteButton;

// The existence of the files picks the box, not their contents: DIRDATA.DAT is empty wherever it
// is present. DIFFDATA.DAT without it counts as a first start. Discarding leads back to saving in
// both boxes, and the result pages appear for the delete answer alone.
TEST(StartupCheckTest, TheWorkFilesAndTheAnswerDecideTheActionsAndThePages) {
    const std::string changes = NewRecord("c:\\app\\app.exe");
    const struct {
        const char* name;
        std::optional<std::string> dirdata;  // nothing: absent
        std::optional<std::string> diffdata;
        // Has no effect in the two cases that expect no box.
        ULONG answer;
        Box box;
        Enabled enabled;
        Lines tabs;
        HWND WindowRegistry::*focus;  // the button of the suggested step, Enter away
    } cases[] = {
        {"first start", std::nullopt, std::nullopt, MBID_OK, Box::None, kOnlySave, kBaseTabs,
         kSave},
        {"only the changes", std::nullopt, changes, MBID_OK, Box::None, kOnlySave, kBaseTabs,
         kSave},
        {"saved, find", "", std::nullopt, MBID_FIND_NEW_FILES, Box::Saved, kOnlyFind, kBaseTabs,
         kFind},
        {"saved, discard", "", std::nullopt, MBID_DISCARD_CONFIG, Box::Saved, kOnlySave, kBaseTabs,
         kSave},
        {"saved, cancel", "", std::nullopt, MBID_CANCEL, Box::Saved, kAll, kBaseTabs, kFind},
        {"saved, box closed otherwise", "", std::nullopt, MBID_ERROR, Box::Saved, kAll, kBaseTabs,
         kFind},
        {"analysed, delete", "", changes, MBID_DELETE_PROGRAM, Box::Analysed, kAll, kResultTabs,
         kDelete},
        {"analysed, discard", "", changes, MBID_DISCARD_CONFIG, Box::Analysed, kOnlySave, kBaseTabs,
         kSave},
        {"analysed, find", "", changes, MBID_FIND_NEW_FILES, Box::Analysed, kAll, kBaseTabs, kFind},
        {"analysed, box closed otherwise", "", changes, MBID_ERROR, Box::Analysed, kAll, kBaseTabs,
         kFind},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        UiSession session;
        // Readable options keep start-up from showing its message about reset options, which would
        // upset the count of boxes below.
        WriteOptions(session.machine(), 0, 4, 0);
        if (entry.dirdata) {
            session.machine().WriteHostFile("C:\\QUORIN\\DIRDATA.DAT", *entry.dirdata);
        }
        if (entry.diffdata) {
            session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", *entry.diffdata);
        }
        // Has to be set before Start, because the box is shown and answered while Start runs.
        session.Answer(entry.answer);
        ASSERT_EQ(session.Start(), 0);
        session.Pump();
        const std::vector<MessageBoxRequest> boxes = session.Boxes();
        // Ends the test on a wrong count, since boxes[0] below needs an element.
        ASSERT_EQ(boxes.size(), entry.box == Box::None ? 0u : 1u);
        // Both boxes have three buttons; the third one tells them apart.
        if (entry.box != Box::None) {
            EXPECT_EQ(boxes[0].buttons.size(), 3u);
            EXPECT_EQ(boxes[0].buttons[2].idButton,
                      entry.box == Box::Saved ? MBID_CANCEL : MBID_DISCARD_CONFIG);
        }
        EXPECT_EQ(Actions(), entry.enabled);
        EXPECT_EQ(NotebookTabs(), entry.tabs);
        // Member access binds tighter than .*, so entry.focus selects one handle out of the
        // registry.
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), Program().windows.*entry.focus);
    }
}

// Answering with delete at start-up brings the results of the earlier search onto the pages.
// CONFIG.DIF feeds the Config.Sys list, DIFF.INI the profile page and DIFFDATA.DAT the file page.
TEST(StartupCheckTest, DeleteShowsTheResultsOfTheLastSearchWithoutDeletingAnything) {
    UiSession session;
    WriteOptions(session.machine(), 0, 4, 0);
    session.machine().WriteHostFile("C:\\QUORIN\\DIRDATA.DAT", "");
    const std::string changes = NewRecord("c:\\app\\app.exe") + NewRecord("c:\\app");
    session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", changes);
    session.machine().WriteHostFile("C:\\QUORIN\\CONFIG.DIF",
                                    std::string("SET APP=C:\\APP\0LIBPATH=C:\\APP\0", 31));
    // One application with one key. The value list is expected to show that key's value although
    // the test selects nothing.
    WriteProfile(session.machine(), "DIFF.INI", {{"App", {{"Path", Sz("C:\\APP")}}}});
    session.Answer(MBID_DELETE_PROGRAM);
    ASSERT_EQ(session.Start(), 0);
    session.Pump();
    const WindowRegistry& windows = Program().windows;
    EXPECT_EQ(ListItems(windows.configPage.list), (Lines{"SET APP=C:\\APP", "LIBPATH=C:\\APP"}));
    EXPECT_EQ(ListItems(windows.profilePage.list), Lines{"App"});
    EXPECT_EQ(ListItems(windows.profileWindows.valueList), Lines{"C:\\APP"});
    EXPECT_EQ(ListItems(windows.filePage.list), (Lines{"neu : c:\\app\\app.exe", "neu : c:\\app"}));
    // Loading must leave both work files byte for byte as they were, so that the next start finds
    // the same analysed system again.
    EXPECT_EQ(session.machine().ReadHostFile("C:\\QUORIN\\DIFFDATA.DAT"), changes);
    EXPECT_EQ(session.machine().ReadHostFile("C:\\QUORIN\\DIRDATA.DAT"), "");
}

// A directory called DIRDATA.DAT exists but cannot be opened as a file. If it counted as present,
// the DIFFDATA.DAT beside it would bring up the Analysed box; expected is the state of a first
// start, with no box and only saving enabled.
TEST(StartupCheckTest, WorkFilesThatCannotBeOpenedCountAsAbsent) {
    UiSession session;
    session.machine().Mkdir("C:\\QUORIN\\DIRDATA.DAT");
    session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", "");
    WriteOptions(session.machine(), 0, 4, 0);
    ASSERT_EQ(session.Start(), 0);
    EXPECT_TRUE(session.Boxes().empty());
    EXPECT_EQ(Actions(), kOnlySave);
}

TEST(StartupCheckTest, BothBoxesAskWithTheirTextsAndButtons) {
    const std::string savedText =
        "Quorin hat ein gesichertes System vorgefunden.\n"
        "Wenn Sie schon ein neues Programm installiert haben, dann können\n"
        "Sie Quorin die Veränderungen am System suchen lassen.\n"
        "Sie können die gesicherte Konfiguration aber auch verwerfen\n"
        "und das System erneut analysieren lassen.\n";
    const std::string analysedText =
        "Quorin hat ein gesichertes und analysiertes System vorgefunden.\n"
        "Sie können jetzt entweder nach neuen Dateien suchen lassen,\n"
        "die letzte Programminstallation löschen oder\n"
        "das Programm behalten und das System neu sichern,\n"
        "um dann ein neues Programm zu installieren.\n";
    const struct {
        bool analysed;
        // Refers to one of the two strings above, which outlive the table.
        const std::string& text;
        // Text, id and style of each button. The ids are written as numbers so that a changed
        // constant shows up here: 200 find, 201 discard, 202 delete, 2 cancel.
        std::vector<MB2D> buttons;
    } cases[] = {
        {false,
         savedText,
         {{"neue Dateien suchen", 200, BS_DEFAULT},
          {"Konfiguration verwerfen", 201, 0},
          {"Abbruch", 2, 0}}},
        {true,
         analysedText,
         {{"neue Dateien suchen", 200, BS_DEFAULT},
          {"Programm löschen", 202, BS_DEFAULT},
          {"Konfiguration verwerfen", 201, 0}}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.analysed);
        UiSession session;
        WriteOptions(session.machine(), 0, 4, 0);
        session.machine().WriteHostFile("C:\\QUORIN\\DIRDATA.DAT", "");
        // An empty DIFFDATA.DAT is enough to turn the first question into the second.
        if (entry.analysed) {
            session.machine().WriteHostFile("C:\\QUORIN\\DIFFDATA.DAT", "");
        }
        session.Answer(MBID_CANCEL);
        ASSERT_EQ(session.Start(), 0);
        const std::vector<MessageBoxRequest> boxes = session.Boxes();
        ASSERT_FALSE(boxes.empty());
        // The question is the first box, because the options written above can be read and cause
        // no message before it.
        const MessageBoxRequest& box = boxes.front();
        EXPECT_EQ(box.text, entry.text);
        EXPECT_EQ(box.caption, "Quorin Nuvel");
        EXPECT_EQ(box.parent, HWND_DESKTOP);
        EXPECT_EQ(box.owner, Program().windows.mainClient);
        EXPECT_EQ(box.windowId, 0u);
        EXPECT_EQ(box.style, 0x4020u);
        // The loop uses one index for both lists, so their sizes have to agree first.
        ASSERT_EQ(box.buttons.size(), entry.buttons.size());
        for (std::size_t i = 0; i < box.buttons.size(); ++i) {
            EXPECT_EQ(box.buttons[i].achText, entry.buttons[i].achText);
            EXPECT_EQ(box.buttons[i].idButton, entry.buttons[i].idButton);
            EXPECT_EQ(box.buttons[i].flStyle, entry.buttons[i].flStyle);
        }
    }
    // 268 characters with the five line feeds; the umlauts take two bytes each here.
    EXPECT_EQ(savedText.size() - 3, 268u);
}

}  // namespace
