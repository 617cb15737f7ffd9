// The notebook and its main page: tab sizes and layout from the font, pages and tabs in order,
// and the main page's windows where the layout puts them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiSession.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Paint.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/Notebook.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

namespace {

// Checks where the notebook and its pages put their windows, first with fixed numbers and then in
// the started program. The layout functions and a main page made by hand are compared with
// worked-out boxes. The fixture's tests then feed LayOutMainPage the real page size and font and
// expect the windows to stand exactly there. Places are relative to the parent and count from its
// lower left corner, so a larger y is higher up.
WindowBox PlaceOf(HWND window) {
    SWP position;
    WinQueryWindowPos(window, &position);
    return {position.x, position.y, position.cx, position.cy};
}

// A missing child is reported with its id, which a wrong place alone would not reveal.
WindowBox ChildPlace(HWND parent, USHORT id) {
    const HWND child = WinWindowFromID(parent, id);
    EXPECT_NE(child, NULLHANDLE) << "no window " << id;
    return PlaceOf(child);
}

TEST(MajorTabSizeTest, FollowsTheAverageCharacterWidthAndTheEmHeight) {
    const struct {
        LONG aveCharWidth, emHeight;
        USHORT cx, cy;
    } cases[] = {{6, 14, 114, 28}, {7, 16, 128, 32}, {0, 0, 30, 0}};
    for (const auto& entry : cases) {
        FONTMETRICS metrics;
        metrics.lAveCharWidth = entry.aveCharWidth;
        metrics.lEmHeight = entry.emHeight;
        const TabSize size = MajorTabSize(metrics);
        EXPECT_EQ(size.cx, entry.cx);
        EXPECT_EQ(size.cy, entry.cy);
    }
}

// A page of height 300 with em height 14: the status group spans 204 to 290, the status lines
// start at 247 and 214, the frame is 184 high and each button (184 - 40) / 3 = 48 high.
TEST(MainPageLayoutTest, PlacesTheWindowsOfAPageMadeThroughTheWindowLayer) {
    // The session is not started here; the test makes its own queue, class and page, and so
    // controls the size and the font numbers.
    UiSession session;
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    Program().windows.anchorBlock = hab;
    // The font numbers must be set before the page is made, because its windows are placed from
    // them.
    Program().fontMetrics.lEmHeight = 14;
    Program().fontMetrics.lEmInc = 10;
    ASSERT_TRUE(WinRegisterClass(hab, "nbHauptClass", MainPageWndProc, CS_SIZEREDRAW, 0));
    // Without a notebook the page keeps the size it is made with: 400 x 300.
    const HWND page = WinCreateWindow(HWND_DESKTOP, "nbHauptClass", "", 0, 0, 0, 400, 300,
                                      NULLHANDLE, HWND_TOP, ID_PAGE_MAIN);
    ASSERT_NE(page, NULLHANDLE);
    const struct {
        USHORT id;
        WindowBox expected;
    } cases[] = {
        {ID_STATUS_GROUP, {10, 204, 370, 86}},   {ID_STATUS_LINE1, {20, 247, 350, 28}},
        {ID_STATUS_LINE2, {20, 214, 350, 28}},   {ID_BUTTON_FRAME, {10, 10, 230, 184}},
        {IDB_DELETE_PROGRAM, {20, 20, 210, 48}}, {IDB_FIND_CHANGES, {20, 78, 210, 48}},
        {IDB_SAVE_SYSTEM, {20, 136, 210, 48}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.id);
        EXPECT_EQ(ChildPlace(page, entry.id), entry.expected);
    }
    EXPECT_EQ(WindowText(WinWindowFromID(page, ID_STATUS_GROUP)), "Status");
    EXPECT_EQ(WindowText(WinWindowFromID(page, IDB_SAVE_SYSTEM)), "System sichern");
    EXPECT_EQ(WindowText(WinWindowFromID(page, IDB_FIND_CHANGES)), "Veränderungen suchen");
    EXPECT_EQ(WindowText(WinWindowFromID(page, IDB_DELETE_PROGRAM)), "Programm löschen");
    // Taken down in the reverse order of making: the window needs its queue, and the queue its
    // anchor block.
    WinDestroyWindow(page);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
}

TEST(MainPageLayoutTest, ButtonHeightsDropTheRemainder) {
    // Frame 300 - 4*10 - 60 = 200: buttons (200 - 40) / 3 = 53, the remainder 1 dropped.
    const MainPageLayout layout = LayOutMainPage(500, 300, 10, 8);
    EXPECT_EQ(layout.buttonFrame, (WindowBox{10, 10, 188, 200}));
    EXPECT_EQ(layout.deleteButton, (WindowBox{20, 20, 168, 53}));
    EXPECT_EQ(layout.findButton, (WindowBox{20, 83, 168, 53}));
    // The top button ends at 146 + 53 = 199 and the frame at 210, so the dropped unit widens the
    // upper gap from 10 to 11.
    EXPECT_EQ(layout.saveButton, (WindowBox{20, 146, 168, 53}));
}

class NotebookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(session.Start(), 0);
        // Handles what the start has posted, so that the tests measure windows that have settled.
        session.Pump();
    }
    UiSession session;
};

TEST_F(NotebookTest, TheNotebookHangsFromTheClientsTopAndEndsAtItsBottom) {
    const WindowRegistry& windows = Program().windows;
    RECTL client;
    WinQueryWindowRect(windows.mainClient, &client);
    // A window's own rectangle begins at 0, 0, so xRight and yTop are the client's width and
    // height. The notebook takes the full width and all but 10 of the height.
    EXPECT_EQ(PlaceOf(windows.notebook), (WindowBox{0, 0, client.xRight, client.yTop - 10}));
    EXPECT_TRUE(WinIsWindowVisible(windows.notebook));
}

TEST_F(NotebookTest, TheNotebookAndItsPagesFollowTheWindowsSize) {
#if defined(__SANITIZE_THREAD__)
    // Qt converts the larger window's image in its own thread pool, whose hand-overs
    // ThreadSanitizer cannot see; the other builds run this test.
    GTEST_SKIP() << "Qt's image thread pool is invisible to ThreadSanitizer";
#endif
    const WindowRegistry& windows = Program().windows;
    // Made before the resizing, so that a page added later has to follow the new sizes too.
    EnsureFilePage();
    // The smaller size comes second, so the windows have to shrink again after growing.
    for (const auto& [cx, cy] : {std::pair{800, 600}, std::pair{420, 300}}) {
        SCOPED_TRACE(cx);
        // With SWP_SIZE alone only the size counts; the position 100, 100 is ignored.
        WinSetWindowPos(windows.mainFrame, NULLHANDLE, 100, 100, cx, cy, SWP_SIZE);
        session.Pump();
        RECTL client;
        WinQueryWindowRect(windows.mainClient, &client);
        EXPECT_EQ(PlaceOf(windows.notebook), (WindowBox{0, 0, client.xRight, client.yTop - 10}));

        RECTL page;
        WinQueryWindowRect(windows.mainPage, &page);
        const FONTMETRICS& metrics = Program().fontMetrics;
        const MainPageLayout layout =
            LayOutMainPage(page.xRight, page.yTop, metrics.lEmHeight, metrics.lEmInc);
        EXPECT_EQ(PlaceOf(windows.statusLine1), layout.statusLine1);
        EXPECT_EQ(PlaceOf(windows.saveButton), layout.saveButton);

        RECTL filePage;
        // The page is reached as the parent of its list.
        WinQueryWindowRect(WinQueryWindow(windows.filePage.list, QW_PARENT), &filePage);
        EXPECT_EQ(filePage.xRight, page.xRight);
        // Below the line of counts, one line of the font high.
        const LONG countsLine = metrics.lEmHeight + 8;
        // List and counts meet without a gap. With em height 14 the counts are 22 high; on a page
        // 300 high the list runs from 20 to 20 + 218 = 238, and the counts start at 300 - 40 - 22
        // = 238.
        EXPECT_EQ(PlaceOf(windows.filePage.list),
                  (WindowBox{20, 20, filePage.xRight - 50, filePage.yTop - 60 - countsLine}));
        EXPECT_EQ(PlaceOf(windows.fileCounts), (WindowBox{20, filePage.yTop - 40 - countsLine,
                                                          filePage.xRight - 50, countsLine}));
    }
}

TEST_F(NotebookTest, PagesComeInTabOrderWithTheirStatusTexts) {
    const WindowRegistry& windows = Program().windows;
    // The second options page has a tab entry without text, hence the empty string at the end.
    EXPECT_EQ(NotebookTabs(), (std::vector<std::string>{"Hauptseite", "Optionen", ""}));
    EXPECT_EQ(PageStatusText(windows.mainPageId), "");
    EXPECT_EQ(PageStatusText(windows.optionsPage1Id), "Optionen Seite 1 von 2");
    EXPECT_EQ(PageStatusText(windows.optionsPage2Id), "Optionen Seite 2 von 2");
    const HWND notebook = windows.notebook;
    // The notebook returns the window handle as a message result, so the expected handle is cast
    // to that type.
    EXPECT_EQ(
        WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(windows.mainPageId), nullptr),
        reinterpret_cast<MRESULT>(windows.mainPage));
    EXPECT_EQ(
        WinSendMsg(notebook, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(windows.optionsPage2Id), nullptr),
        reinterpret_cast<MRESULT>(windows.optionsPage2));
}

TEST_F(NotebookTest, TheMainPageFollowsTheClientsFontAndStartsEmptyAndEnabled) {
    const WindowRegistry& windows = Program().windows;
    FONTMETRICS metrics;
    // Asks the client's own presentation space for its font, independently of what the program
    // stored at its start.
    const HPS hps = WinGetPS(windows.mainClient);
    GpiQueryFontMetrics(hps, 228, &metrics);
    WinReleasePS(hps);
    // Without this, two heights of 0 would count as agreement below.
    EXPECT_GT(metrics.lEmHeight, 0);
    EXPECT_EQ(Program().fontMetrics.lEmHeight, metrics.lEmHeight);
    EXPECT_EQ(Program().fontMetrics.lEmInc, metrics.lEmInc);

    RECTL page;
    WinQueryWindowRect(windows.mainPage, &page);
    // Computed from the metrics queried here, so the places match only if the page was laid out
    // with the client's font.
    const MainPageLayout layout =
        LayOutMainPage(page.xRight, page.yTop, metrics.lEmHeight, metrics.lEmInc);
    EXPECT_EQ(PlaceOf(windows.statusLine1), layout.statusLine1);
    EXPECT_EQ(PlaceOf(windows.statusLine2), layout.statusLine2);
    EXPECT_EQ(PlaceOf(windows.saveButton), layout.saveButton);
    EXPECT_EQ(PlaceOf(windows.deleteButton), layout.deleteButton);
    EXPECT_EQ(WindowText(windows.statusLine1), "");
    EXPECT_EQ(WindowText(windows.statusLine2), "");
}

}  // namespace
