// Modal dialogs from templates: dismissal by the procedure, Escape, Enter and closing.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "PmFixture.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

constexpr ULONG kInfoDialog = 300;
constexpr ULONG kOkButton = 301;

// What happens to the running dialog once it is up.
enum class Act { kEscape, kEnter, kClose, kEscapeHandledByProc };

// The expected field is the value WinDlgBox must return once the act has ended the dialog. The
// name becomes the suffix of the generated test name, so it has to be unique and limited to
// letters, digits and underscores.
struct DialogCase {
    const char* name;
    Act act;
    ULONG expected;
};

// Both variables are globals because InfoDlgProc is a plain function that gets no pointer to the
// test. The act has to be set before WinDlgBox starts, as the call does not return until the
// dialog has ended.
Act currentAct;
std::vector<ULONG> initParams;

// sendEvent delivers the key synchronously, so the event can live on the stack and has been
// handled when this returns.
void Press(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

MRESULT InfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            initParams.push_back(LONGFROMMP(mp2));
            // WinDlgBox blocks the test body, so the act has to start from inside the dialog. The
            // zero timer defers it until the event loop runs again, when WM_INITDLG has already
            // returned and the dialog can be dismissed like a running one.
            QTimer::singleShot(0, [hwnd] {
                QWidget* dialog = pm::FindWindow(hwnd)->widget;
                switch (currentAct) {
                    case Act::kEscape:
                    case Act::kEscapeHandledByProc:
                        Press(dialog, Qt::Key_Escape);
                        break;
                    case Act::kEnter:
                        Press(dialog, Qt::Key_Return);
                        break;
                    case Act::kClose:
                        dialog->close();
                        break;
                }
            });
            // FALSE tells the dialog manager that the procedure has not moved the focus itself.
            return MRFROMLONG(FALSE);
        case WM_CHAR:
            // 27 is the character code of Escape. Returning here keeps the key from WinDefDlgProc,
            // whose cancelling would end the dialog with DID_CANCEL; the result 1 shows that the
            // procedure got the key first.
            if (currentAct == Act::kEscapeHandledByProc && CHAR1FROMMP(mp2) == 27) {
                return MRFROMLONG(WinDismissDlg(hwnd, 1));
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class InfoDialogTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        // BS_DEFAULT makes OK the button that Enter presses. Its position 96, 3 and size 40, 14
        // are in dialog units and are repeated in the placement test below, so change them
        // together.
        WinRegisterDialog(kInfoDialog,
                          DLGTEMPLATE{"Produktinformation",
                                      kInfoDialog,
                                      FS_DLGBORDER,
                                      FCF_TITLEBAR | FCF_SYSMENU,
                                      WS_VISIBLE,
                                      32,
                                      -31,
                                      234,
                                      192,
                                      "8.Helv",
                                      {{std::string(WC_BUTTON), "OK",
                                        WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT, 96, 3,
                                        40, 14, kOkButton},
                                       {std::string(WC_STATIC), "Version 0.99",
                                        WS_VISIBLE | SS_TEXT | DT_CENTER, 84, 81, 60, 8, 108}}});
        // The vector outlives a single test, and the check for exactly one WM_INITDLG counts from
        // empty.
        initParams.clear();
    }
};

class DialogKeyTest : public InfoDialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeyTest, DialogEndsWithTheExpectedResult) {
    currentAct = GetParam().act;
    const HWND owner = MakeWindow();
    // Only the address matters: it must arrive unchanged as the second parameter of WM_INITDLG.
    int params = 42;
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, owner, InfoDlgProc, 0, kInfoDialog, &params),
              GetParam().expected);
    // This has to be an ASSERT, since the next line reads element 0.
    ASSERT_EQ(initParams.size(), 1u);
    EXPECT_EQ(initParams[0], LONGFROMMP(&params));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(DialogCase{"EscapeCancels", Act::kEscape, DID_CANCEL},
                      DialogCase{"EnterPressesTheDefaultButton", Act::kEnter, kOkButton},
                      DialogCase{"ClosingCancels", Act::kClose, DID_CANCEL},
                      DialogCase{"ProcedureSeesEscapeFirst", Act::kEscapeHandledByProc, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoDialogTest, ControlsArePlacedInDialogUnitsAndUnknownTemplatesFail) {
    // WinLoadDlg returns without running the dialog modally, so the controls can be measured here
    // and the test destroys the dialog itself.
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, InfoDlgProc, 0, kInfoDialog, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowText(dialog), "Produktinformation");
    const HWND ok = WinWindowFromID(dialog, kOkButton);
    ASSERT_NE(ok, NULLHANDLE);
    // The second point is a size, not a corner. Mapping only scales, so width and height convert
    // the same way as a position.
    POINTL corner[2] = {{96, 3}, {40, 14}};
    WinMapDlgPoints(dialog, corner, 2, TRUE);
    SWP position;
    WinQueryWindowPos(ok, &position);
    EXPECT_EQ(position.x, corner[0].x);
    EXPECT_EQ(position.y, corner[0].y);
    EXPECT_EQ(position.cx, corner[1].x);
    EXPECT_EQ(position.cy, corner[1].y);
    WinDestroyWindow(dialog);

    // No template is registered under 4711, so the call must fail at once instead of waiting for a
    // dismissal.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, InfoDlgProc, 0, 4711, nullptr), DID_ERROR);
}

}  // namespace
