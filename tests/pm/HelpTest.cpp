// The help manager: finding and reading the library, its panels, index and contents, and where
// the help window opens.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>

#include "FixtureMachine.h"
#include "PmFixture.h"
#include "platform/pm/Help.h"
#include "platform/pm/detail/HelpLibrary.h"
#include "platform/pm/detail/Placement.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

// Panel 10003 stands before 10001, so a contents list ordered by id instead of by place in the
// library would fail the test. Panel 10001 also carries a name, which lets it be requested by id
// or by name.
constexpr const char* kLibrary =
    "<!-- Quorin help -->\n"
    "<panel id=\"10003\" title=\"Allgemeine Vorgehensweise\">"
    "<p>Erst sichern, dann installieren.</p></panel>\n"
    "<panel id=\"10001\" title=\"Erweiterte Hilfe\" name=\"extended\">"
    "<p>Siehe <a href=\"#10003\">Vorgehensweise</a>.</p></panel>\n";

class HelpTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        // This directory has to match the one WriteLibrary writes to, because Create passes only
        // the bare file name.
        WinSetHelpPath("C:\\QUORIN");
    }

    void WriteLibrary(std::string_view bytes) {
        machine_.WriteHostFile("C:\\QUORIN\\Quorin.HLP", bytes);
    }

    // The structure is taken by reference because WinCreateHelpInstance reports its error in
    // ulReturnCode, which the tests read afterwards. A caller that wants a help table sets it
    // before the call.
    HWND Create(HELPINIT& init) {
        init.pszHelpWindowTitle = "Quorin Nuvel Hilfe";
        init.pszHelpLibraryName = "Quorin.HLP";
        return WinCreateHelpInstance(hab_, &init);
    }

    // Without a browser the result is an empty string, so the text checks fail instead of
    // dereferencing null.
    QString Shown(HWND help) {
        const auto* browser = pm::FindWindow(help)->widget->findChild<QTextBrowser*>();
        return browser != nullptr ? browser->toPlainText() : QString();
    }

    // A machine of its own, so that tests running at the same time never share a library.
    FixtureMachine machine_;
};

TEST_F(HelpTest, MissingLibraryFailsTheInstance) {
    HELPINIT init;
    EXPECT_EQ(Create(init), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, HMERR_OPEN_LIB_FILE);
}

TEST_F(HelpTest, BrokenLibraryFailsTheInstance) {
    // The panel is opened but its closing tag is absent, so the file is found and opened yet
    // cannot be parsed. That separates this error code from the one for an absent library.
    WriteLibrary("<panel id=\"1\" title=\"offen\"><p>kein Ende");
    HELPINIT init;
    EXPECT_EQ(Create(init), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, HMERR_INVALID_LIB_FILE);
}

TEST_F(HelpTest, UnregisteredHelpTableFailsTheInstance) {
    // The library is valid, which leaves the unregistered table 4711 as the reason for the
    // failure.
    WriteLibrary(kLibrary);
    HELPINIT init;
    init.phtHelpTable = PMHELPTABLEFROMID(4711);
    EXPECT_EQ(Create(init), NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, HMERR_HELPTABLE_UNDEFINE);
}

TEST_F(HelpTest, PanelsIndexAndContentsAreShown) {
    WriteLibrary(kLibrary);
    // Window 256 gets subtable 10000 and the extended help panel 10001; the subtable links item
    // 508 to panel 10003. The frame created further down uses id 256 to match this entry.
    WinRegisterHelpTable(9999, {{256, 10000, 10001}});
    WinRegisterHelpSubTable(10000, {{508, 10003}});
    HELPINIT init;
    init.phtHelpTable = PMHELPTABLEFROMID(9999);
    const HWND help = Create(init);
    ASSERT_NE(help, NULLHANDLE);
    EXPECT_EQ(init.ulReturnCode, 0u);

    // A zero result means the panel was shown; a failure comes back as the error code itself, as
    // the next request for the absent panel 4711 shows.
    EXPECT_EQ(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(10003), MPFROMSHORT(HM_RESOURCEID)),
              nullptr);
    EXPECT_TRUE(Shown(help).contains(QStringLiteral("Erst sichern, dann installieren.")));
    EXPECT_EQ(LONGFROMMR(
                  WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(4711), MPFROMSHORT(HM_RESOURCEID))),
              HMERR_PANEL_NOT_FOUND);

    // With HM_PANELNAME the first parameter is a pointer to the panel's name, not a number.
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMP("extended"), MPFROMSHORT(HM_PANELNAME));
    EXPECT_TRUE(Shown(help).startsWith(QStringLiteral("Erweiterte Hilfe")));

    WinSendMsg(help, HM_HELP_INDEX, nullptr, nullptr);  // sorted by title
    EXPECT_LT(Shown(help).indexOf("Allgemeine"), Shown(help).indexOf("Erweiterte"));
    WinSendMsg(help, HM_HELP_CONTENTS, nullptr, nullptr);  // library order
    EXPECT_LT(Shown(help).indexOf("Allgemeine"), Shown(help).indexOf("Erweiterte"));
    WinSendMsg(help, HM_DISPLAY_HELP, nullptr, nullptr);  // the manager's own panel
    EXPECT_TRUE(Shown(help).startsWith(QStringLiteral("Verwenden der Hilfefunktion")));

    ULONG flags = FCF_TITLEBAR;
    HWND client = NULLHANDLE;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClass, "Quorin", 0, 0, 256, &client);
    // HM_EXT_HELP carries no panel id. The manager has to go from the associated frame, id 256,
    // through the help table to panel 10001. The help window showed another panel just before, so
    // the title check cannot pass on old text.
    EXPECT_TRUE(WinAssociateHelpInstance(help, frame));
    EXPECT_EQ(WinSendMsg(help, HM_EXT_HELP, nullptr, nullptr), nullptr);
    EXPECT_TRUE(Shown(help).startsWith(QStringLiteral("Erweiterte Hilfe")));
    EXPECT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_FALSE(WinIsWindow(hab_, help));
}

TEST_F(HelpTest, HelpOpensBesideItsFrameNotAtTheOriginAndEscapeClosesIt) {
    WriteLibrary(kLibrary);
    HELPINIT init;
    // No help table is set here: showing a panel by its id needs only the library.
    const HWND help = Create(init);
    ASSERT_NE(help, NULLHANDLE);
    ULONG flags = FCF_TITLEBAR;
    HWND client = NULLHANDLE;
    const HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClass, "Quorin", 0, 0, 256, &client);
    // The frame is moved away from the screen's corner before help is requested, so that a help
    // window left at the origin can be told from one placed beside its frame.
    WinSetWindowPos(frame, HWND_TOP, 40, 200, 200, 150, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));

    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(10003), MPFROMSHORT(HM_RESOURCEID));
    QWidget* window = pm::FindWindow(help)->widget;
    const QRect owner = pm::FindWindow(frame)->widget->frameGeometry();
    ASSERT_TRUE(window->isVisible());
    // The expected position is computed from the live frame, window and screen, since their sizes
    // depend on the platform and font. The inset is three text lines.
    EXPECT_EQ(window->pos(),
              pm::PlaceBeside(owner, window->size(), window->screen()->availableGeometry(),
                              3 * window->fontMetrics().height())
                  .topLeft());
    EXPECT_NE(window->pos(), QPoint(0, 0));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the browser, the child that shows the text, and must still close the window
    // around it. Closing hides the window, while the instance lasts until it is destroyed below.
    QCoreApplication::sendEvent(window->findChild<QTextBrowser*>(), &escape);
    EXPECT_FALSE(window->isVisible());
    WinDestroyHelpInstance(help);
    WinDestroyWindow(frame);
}

struct PlacementCase {
    const char* name;
    QRect owner;
    QPoint expected;
};

class HelpPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// A 520 x 420 help window on a 1280 x 1024 screen, 60 pixels in from the owner when over it.
TEST_P(HelpPlacementTest, BesideTheOwnerWhereTheScreenHasRoomElseOverIt) {
    // The gap beside the owner is 8 pixels. An owner ending at 500 puts help at 508, and 508 + 520
    // = 1028 fits into 1280. An owner from 700 to 1200 leaves no room on the right, so help goes
    // to 700 - 8 - 520 = 172.
    EXPECT_EQ(
        pm::PlaceBeside(GetParam().owner, QSize(520, 420), QRect(0, 0, 1280, 1024), 60).topLeft(),
        GetParam().expected);
}

// With the owner from 300 to 1200 neither side has room, so help lies over it at 300 + 60 and 50 +
// 60. In the last case a top of 800 would run past the bottom, so it is pulled up to 1024 - 420 =
// 604.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpPlacementTest,
    ::testing::Values(
        PlacementCase{"RightOfTheOwner", QRect(0, 0, 500, 375), QPoint(508, 0)},
        PlacementCase{"LeftWhenTheRightIsFull", QRect(700, 100, 500, 375), QPoint(172, 100)},
        PlacementCase{"OverTheOwnerWhenNeitherSideHasRoom", QRect(300, 50, 900, 700),
                      QPoint(360, 110)},
        PlacementCase{"KeptOnTheScreenAtItsBottom", QRect(0, 800, 500, 200), QPoint(508, 604)}),
    [](const auto& info) { return std::string(info.param.name); });

struct LibraryCase {
    const char* name;
    std::string text;
    bool valid;
};

class HelpLibraryTest : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(HelpLibraryTest, OnlyWellFormedLibrariesAreRead) {
    // Only acceptance is checked here; the content of parsed panels is covered by the HelpTest
    // cases that display them.
    EXPECT_EQ(pm::ParseHelpLibrary(GetParam().text).has_value(), GetParam().valid);
}

// Each rejected text breaks one rule. A library with only white space counts as invalid, not as
// empty help. The unclosed comment swallows a panel that would be valid on its own. The byte 0x94
// is a UTF-8 continuation byte without a lead byte, so the text cannot be decoded.
INSTANTIATE_TEST_SUITE_P(
    Libraries, HelpLibraryTest,
    ::testing::Values(
        LibraryCase{"TwoPanels", kLibrary, true}, LibraryCase{"Empty", "  \n", false},
        LibraryCase{"TextOutsidePanels", "Hallo <panel id=\"1\" title=\"a\"></panel>", false},
        LibraryCase{"UnclosedComment", "<!-- <panel id=\"1\" title=\"a\"></panel>", false},
        LibraryCase{"NoId", "<panel title=\"a\"></panel>", false},
        LibraryCase{"IdNotANumber", "<panel id=\"x1\" title=\"a\"></panel>", false},
        LibraryCase{"IdTwice",
                    "<panel id=\"1\" title=\"a\"></panel><panel id=\"1\" title=\"b\"></panel>",
                    false},
        LibraryCase{"NotUtf8", "<panel id=\"1\" title=\"\x94\"></panel>", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
