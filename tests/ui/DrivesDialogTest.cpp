// The dialog "Laufwerke": a drive added by keyboard and by mouse appears in the list and gets its
// check box on options page 1 at once, checked; the table is stored with the program directory
// and is what the next start boots on; the boot drive stays, and nested folders are asked about.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiSession.h"
#include "platform/dos/StoredDrives.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/FolderDialog.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/WindowRecord.h"
#include "ui/DrivesDialog.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

namespace fs = std::filesystem;

// Answers the folder dialog from a list, in order, and records the titles it was asked with.
class FolderScript {
  public:
    FolderScript() {
        previous_ = WinSetFolderChooser([this](const FolderRequest& request) {
            titles.push_back(request.title);
            if (answers.empty()) {
                return std::string();
            }
            std::string answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    }
    ~FolderScript() { WinSetFolderChooser(previous_); }

    std::vector<std::string> answers;
    std::vector<std::string> titles;

  private:
    FolderChooser previous_;
};

bool Checked(HWND box) {
    return SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

// The labels of options page 1's drive boxes, with "+" for a checked box.
std::vector<std::string> DriveBoxes() {
    std::vector<std::string> boxes;
    for (USHORT id = IDC_DRIVE_C; id < IDC_DRIVE_C + 24; ++id) {
        if (const HWND box = WinWindowFromID(Program().windows.optionsPage1, id)) {
            boxes.push_back(WindowText(box) + (Checked(box) ? " +" : ""));
        }
    }
    return boxes;
}

QWidget* WidgetOf(HWND window) {
    return pm::FindWindow(window)->widget;
}

void PressKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void ClickOn(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class DrivesDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(music);
        fs::create_directories(games);
        WriteOptions(session.machine(), 0, 0x04, 0);  // C: alone, and no box about the options
        ASSERT_EQ(session.Start(), 0);
        OpenDialog();
    }
    void TearDown() override { WinDestroyWindow(dialog); }

    // The dialog as WinDlgBox shows it, without its modal loop: the test plays the user.
    void OpenDialog() {
        RegisterDrivesDialog();
        dialog = WinLoadDlg(HWND_DESKTOP, Program().windows.mainClient, DrivesDlgProc, 0,
                            IDD_DRIVES, nullptr);
        ASSERT_NE(dialog, NULLHANDLE);
        WinSetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
        session.Pump();
    }
    HWND Control(USHORT id) const { return WinWindowFromID(dialog, id); }

    // Selects a line of the list as a click does, then clicks a push-button.
    void ClickWithLine(LONG line, USHORT button) {
        WinSendMsg(Control(ID_DRIVE_LIST), LM_SELECTITEM, MPFROMINDEX(line), MPFROMSHORT(TRUE));
        ClickOn(WidgetOf(Control(button)));
        session.Pump();
    }

    UiSession session;
    FolderScript folders;
    HWND dialog = NULLHANDLE;
    const std::string music = session.machine().root() + "/musik";
    const std::string games = session.machine().root() + "/spiele";
};

TEST_F(DrivesDialogTest,
       ADriveAddedByKeyboardAndByMouseIsListedCheckedStoredAndKeptAtTheNextStart) {
    const std::string boot = session.machine().DriveFolder('C');
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)),
              (std::vector<std::string>{"C:  [HPFS]  " + boot + "  (Startlaufwerk)"}));
    EXPECT_EQ(DriveBoxes(), (std::vector<std::string>{"C: [HPFS] +"}));

    // By keyboard: from the list, Tab reaches "Hinzufügen...", the space bar presses it.
    folders.answers = {music, games};
    WinSetFocus(HWND_DESKTOP, Control(ID_DRIVE_LIST));
    PressKey(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(Control(IDB_DRIVE_ADD)));
    PressKey(QApplication::focusWidget(), Qt::Key_Space, QStringLiteral(" "));
    session.Pump();
    // By mouse: a click on it.
    ClickOn(WidgetOf(Control(IDB_DRIVE_ADD)));
    session.Pump();

    EXPECT_EQ(folders.titles,
              (std::vector<std::string>{"Ordner für Laufwerk D:", "Ordner für Laufwerk E:"}));
    const std::vector<std::string> lines{"C:  [HPFS]  " + boot + "  (Startlaufwerk)",
                                         "D:  [HPFS]  " + music, "E:  [HPFS]  " + games};
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)), lines);
    EXPECT_EQ(DriveBoxes(),
              (std::vector<std::string>{"C: [HPFS] +", "D: [HPFS] +", "E: [HPFS] +"}));
    EXPECT_TRUE(session.Boxes().empty());

    // The next start boots on the stored table, as the program's start does without OS2_DRIVES.
    WinDestroyWindow(dialog);
    ASSERT_EQ(session.ShutDown(), 0);
    std::string error;
    std::optional<MachineConfig> stored = ReadStoredDrives(session.machine().cwd(), &error);
    ASSERT_TRUE(stored) << error;
    ASSERT_TRUE(BootMachine(std::move(*stored), &error)) << error;
    ASSERT_EQ(session.Start(), 0);
    EXPECT_EQ(DriveBoxes(),
              (std::vector<std::string>{"C: [HPFS] +", "D: [HPFS] +", "E: [HPFS] +"}));
    OpenDialog();
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)), lines);
}

TEST_F(DrivesDialogTest, ARemovedDriveLosesItsBoxAndTheBootDriveStays) {
    folders.answers = {music};
    ClickOn(WidgetOf(Control(IDB_DRIVE_ADD)));
    session.Pump();
    ClickWithLine(1, IDB_DRIVE_REMOVE);
    EXPECT_EQ(DriveBoxes(), (std::vector<std::string>{"C: [HPFS] +"}));
    EXPECT_EQ(Program().options.Drivemap & 0x08, 0U);  // D: is walked no more

    ClickWithLine(0, IDB_DRIVE_REMOVE);
    ClickWithLine(0, IDB_DRIVE_CHANGE);
    ASSERT_EQ(session.Boxes().size(), 2U);
    EXPECT_EQ(session.Boxes()[0].text, "Laufwerk C: ist das Startlaufwerk und bleibt, wie es ist.");
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)).size(), 1U);
    EXPECT_EQ(folders.titles.size(), 1U);  // no folder was asked for the boot drive
}

TEST_F(DrivesDialogTest, AFolderInsideAnotherDrivesIsTakenOnlyWhenTheUserSaysSo) {
    const std::string inside = session.machine().DriveFolder('C') + "/OS2";
    folders.answers = {inside, inside};
    session.Answer(MBID_NO);
    ClickOn(WidgetOf(Control(IDB_DRIVE_ADD)));
    session.Pump();
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)).size(), 1U);
    EXPECT_FALSE(fs::exists(session.machine().cwd() + "/QUORIN.DRV"));

    session.Answer(MBID_YES);
    ClickOn(WidgetOf(Control(IDB_DRIVE_ADD)));
    session.Pump();
    ASSERT_EQ(session.Boxes().size(), 2U);
    EXPECT_EQ(session.Boxes()[0].text,
              "Der Ordner von Laufwerk D: (" + inside + ")\nliegt in dem von Laufwerk C: (" +
                  session.machine().DriveFolder('C') +
                  "):\njeder Eintrag darin würde zweimal gesehen.\n\nTrotzdem übernehmen?");
    EXPECT_EQ(ListItems(Control(ID_DRIVE_LIST)).back(), "D:  [HPFS]  " + inside);
    EXPECT_TRUE(fs::exists(session.machine().cwd() + "/QUORIN.DRV"));
}

}  // namespace
