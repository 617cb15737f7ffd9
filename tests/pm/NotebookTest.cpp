// The notebook: pages and their order, tabs, status texts, page rectangle, turning pages.
#include <QImage>
#include <QPushButton>
#include <QToolButton>

#include "PmFixture.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Paint.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

constexpr ULONG kNotebookStyle =
    BKS_BACKPAGESBR | BKS_MAJORTABRIGHT | BKS_SPIRALBIND | BKS_STATUSTEXTRIGHT;

class NotebookTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        client_ = MakeWindow(500, 330);
        WinShowWindow(client_, TRUE);
        // The book is 500 by 340, the size the rectangle checks rely on. PM coordinates count up
        // from the lower left, so y = -20 puts its lowest 20 rows below the client's edge and its
        // top at 320 of 330.
        book_ = WinCreateWindow(client_, WC_NOTEBOOK, "", kNotebookStyle, 0, -20, 500, 340, client_,
                                HWND_TOP, 49);
        ASSERT_NE(book_, NULLHANDLE);
        WinShowWindow(book_, TRUE);
    }

    // Appends at the end, so the order of calls is the order of pages. A null tab or status sends
    // no message and leaves that text unset. The returned id names the page in later messages.
    ULONG Insert(USHORT style, const char* tab, const char* status) {
        const ULONG id =
            LONGFROMMR(WinSendMsg(book_, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(style, BKA_LAST)));
        if (tab != nullptr) {
            WinSendMsg(book_, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab));
        }
        if (status != nullptr) {
            WinSendMsg(book_, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(status));
        }
        return id;
    }

    // Created without a size, so any position a test finds later was given by the notebook. As a
    // child of the book it can also be looked up there by its window id.
    HWND AttachPage(ULONG pageId, ULONG windowId) {
        const HWND page =
            WinCreateWindow(book_, kClass, "", 0, 0, 0, 0, 0, book_, HWND_TOP, windowId);
        WinSendMsg(book_, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId), MPFROMLONG(page));
        return page;
    }

    // The buffer starts empty, so a query that writes nothing compares as "". BOOKTEXT hands over
    // the buffer together with its size.
    std::string Text(ULONG msg, ULONG pageId) {
        char buffer[64] = "";
        BOOKTEXT exchange{buffer, sizeof buffer};
        WinSendMsg(book_, msg, MPFROMLONG(pageId), &exchange);
        return buffer;
    }

    // Goes past the messages to the Qt widget, where tests look at tabs and arrows as buttons. The
    // handle must name an existing window, since its record is dereferenced at once.
    QWidget* Widget(HWND hwnd) { return pm::FindWindow(hwnd)->widget; }

    HWND client_ = NULLHANDLE;
    HWND book_ = NULLHANDLE;
};

TEST_F(NotebookTest, PagesKeepTheirOrderTextsAndOnlyMajorPagesGetTabs) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const ULONG options1 = Insert(0x0141, "Optionen", "Optionen Seite 1 von 2");
    const ULONG options2 = Insert(0x0101, nullptr, "Optionen Seite 2 von 2");

    // The reference is the page to search from, 0 where the query needs none. Kind 0 takes any
    // page, BKA_MAJOR limits the search to major ones.
    auto query = [this](ULONG reference, USHORT which, USHORT kind) {
        return LONGFROMMR(
            WinSendMsg(book_, BKM_QUERYPAGEID, MPFROMLONG(reference), MPFROM2SHORT(which, kind)));
    };
    EXPECT_EQ(query(0, BKA_FIRST, 0), main);
    EXPECT_EQ(query(main, BKA_NEXT, 0), options1);
    EXPECT_EQ(query(options1, BKA_NEXT, 0), options2);
    EXPECT_EQ(query(options2, BKA_NEXT, 0), 0u);
    // With BKA_MAJOR the last page is options1, although options2 stands behind it. The top page
    // below is still the first one: inserting does not turn.
    EXPECT_EQ(query(0, BKA_LAST, BKA_MAJOR), options1);
    EXPECT_EQ(query(0, BKA_TOP, 0), main);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGECOUNT, nullptr, nullptr)), 3u);

    EXPECT_EQ(Text(BKM_QUERYTABTEXT, options1), "Optionen");
    EXPECT_EQ(Text(BKM_QUERYSTATUSLINETEXT, options2), "Optionen Seite 2 von 2");
    QStringList tabs;
    // Tabs are QPushButtons and the page arrows QToolButtons, so this finds tabs alone: two for
    // three pages.
    for (const QPushButton* tab : Widget(book_)->findChildren<QPushButton*>()) {
        tabs << tab->text();
    }
    EXPECT_EQ(tabs, (QStringList{"Hauptseite", "Optionen"}));
}

TEST_F(NotebookTest, PageWindowsFillThePageRectangleThatCalcPageRectGives) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const HWND page = AttachPage(main, 3000);

    RECTL rect;
    WinQueryWindowRect(book_, &rect);
    // The rectangle is converted in place: the book's window rectangle goes in, the page area
    // comes out. The page window must lie exactly there although the test gave it no size.
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(book_, BKM_CALCPAGERECT, &rect, MPFROMLONG(TRUE))));
    SWP position;
    WinQueryWindowPos(page, &position);
    EXPECT_EQ(position.x, rect.xLeft);
    EXPECT_EQ(position.y, rect.yBottom);
    EXPECT_EQ(position.cx, rect.xRight - rect.xLeft);
    EXPECT_EQ(position.cy, rect.yTop - rect.yBottom);
    // Without these two checks an empty page in an empty rectangle would pass.
    EXPECT_GT(position.cx, 0);
    EXPECT_GT(position.cy, 0);

    // Back from page to window gives the notebook's rectangle again.
    WinSendMsg(book_, BKM_CALCPAGERECT, &rect, MPFROMLONG(FALSE));
    EXPECT_EQ(rect.xLeft, 0);
    EXPECT_EQ(rect.yBottom, 0);
    EXPECT_EQ(rect.xRight, 500);
    EXPECT_EQ(rect.yTop, 340);
}

TEST_F(NotebookTest, WiderMajorTabsNarrowThePage) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const HWND page = AttachPage(main, 3000);
    SWP before, after;
    WinQueryWindowPos(page, &before);
    // The page is already attached, so the notebook has to lay it out anew. The tabs start 80
    // wide, so 114 - 80 = 34 pixels go from the page.
    WinSendMsg(book_, BKM_SETDIMENSIONS, MPFROM2SHORT(114, 28), MPFROMSHORT(BKA_MAJORTAB));
    WinQueryWindowPos(page, &after);
    const QPushButton* tab = Widget(book_)->findChild<QPushButton*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->size(), QSize(114, 28));
    EXPECT_EQ(before.cx - after.cx, 114 - 80);  // the tab width taken from the page
}

TEST_F(NotebookTest, TheSelectedTabStandsInFrontInThePageColourTheOthersBehindShaded) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const ULONG options = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Optionen", nullptr);
    // As the program sets them: page and tabs in the same grey.
    for (const ULONG attribute : {BKA_BACKGROUNDPAGECOLORINDEX, BKA_BACKGROUNDMAJORCOLORINDEX}) {
        WinSendMsg(book_, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY), MPFROMLONG(attribute));
    }
    RECTL page;
    WinQueryWindowRect(book_, &page);
    WinSendMsg(book_, BKM_CALCPAGERECT, &page, MPFROMLONG(TRUE));
    // Listed in the order they were made, so index 0 belongs to main and index 1 to options.
    const QList<QPushButton*> tabs = Widget(book_)->findChildren<QPushButton*>();
    ASSERT_EQ(tabs.size(), 2);
    // Each tab comes to the front once, so the result can't hang on which was inserted first.
    for (const ULONG top : {main, options}) {
        WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(top), nullptr);
        const QPushButton* selected = tabs[top == main ? 0 : 1];
        const QPushButton* behind = tabs[top == main ? 1 : 0];
        ASSERT_TRUE(selected->isChecked());
        EXPECT_EQ(selected->x(), page.xRight);  // against the page, over the back pages' edges
        EXPECT_GT(behind->x(), selected->x());

        const QImage shot = Widget(book_)->grab().toImage();
        // Image rows count down from the top, PM rows up from the bottom: with a height of 340 and
        // a yTop of 330 the page starts at row 10, and the sample lies 5 pixels further in.
        const QRgb pageColour = shot.pixel(page.xLeft + 5, Widget(book_)->height() - page.yTop + 5);
        const auto inside = [&shot](const QPushButton* tab) {
            // Three pixels in from the lower right corner, away from the tab's outline.
            return shot.pixel(tab->geometry().bottomRight() - QPoint(3, 3));
        };
        EXPECT_EQ(inside(selected), pageColour);
        // Page and tabs were given the same colour, so a difference here comes from the shading of
        // the tab behind.
        EXPECT_NE(inside(behind), pageColour);
    }
}

TEST_F(NotebookTest, TurningShowsOnlyTheTopPageWindowAndItsStatus) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const ULONG options1 = Insert(0x0141, "Optionen", "Optionen Seite 1 von 2");
    const ULONG options2 = Insert(0x0101, nullptr, "Optionen Seite 2 von 2");
    const HWND mainPage = AttachPage(main, 3000);
    const HWND page1 = AttachPage(options1, 3004);
    const HWND page2 = AttachPage(options2, 3005);
    // The first page is on top without any turn, and attaching a window to another page leaves
    // that window hidden.
    EXPECT_TRUE(WinIsWindowVisible(mainPage));
    EXPECT_FALSE(WinIsWindowVisible(page1));

    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(options1), nullptr);
    EXPECT_TRUE(WinIsWindowVisible(page1));
    EXPECT_FALSE(WinIsWindowVisible(mainPage));

    // Page 2 has no tab: the next-page arrow reaches it.
    QToolButton* next = nullptr;
    // The arrow is picked by its direction, as the tests have no handle for it.
    for (QToolButton* arrow : Widget(book_)->findChildren<QToolButton*>()) {
        if (arrow->arrowType() == Qt::RightArrow) {
            next = arrow;
        }
    }
    ASSERT_NE(next, nullptr);
    next->click();
    EXPECT_TRUE(WinIsWindowVisible(page2));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))),
              options2);
    EXPECT_FALSE(next->isEnabled());  // the last page
}

// The keyboard follows the page turned to: a list on a page out of sight is reached at once,
// and no key goes to a control that is no longer shown.
TEST_F(NotebookTest, TurningMovesTheFocusInTheNotebookToTheFirstControlOfThePage) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const ULONG files = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Dateisystem", nullptr);
    const HWND mainPage = AttachPage(main, 3000);
    const HWND filePage = AttachPage(files, 3001);
    const HWND button = MakeChild(mainPage, WC_BUTTON, "System sichern", WS_VISIBLE | BS_PUSHBUTTON,
                                  20, 20, 150, 30, 1010);
    const HWND list = MakeChild(filePage, WC_LISTBOX, "", WS_VISIBLE, 20, 20, 300, 150, 1001);
    // The client is shown and activated first, and the Pump below works off what is pending, so
    // that the list can take the focus.
    WinSetWindowPos(client_, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(files), nullptr);
    Pump();
    WinSetFocus(HWND_DESKTOP, list);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), list);

    // The last control of the notebook loses the focus: the next in the window's chain would be
    // the page-turn arrows, not the button of the page now shown.
    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(main), nullptr);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(main), nullptr);  // the same page: it stays
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(files), nullptr);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
}

TEST_F(NotebookTest, DeletingAPageDestroysItsWindowAndTurnsOn) {
    const ULONG main = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite", nullptr);
    const ULONG files = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Dateisystem", nullptr);
    const HWND filesPage = AttachPage(files, 3001);
    // The page to be deleted is on top, so the notebook has to choose another top page, and main
    // is the only one left.
    WinSendMsg(book_, BKM_TURNTOPAGE, MPFROMLONG(files), nullptr);

    EXPECT_TRUE(
        LONGFROMMR(WinSendMsg(book_, BKM_DELETEPAGE, MPFROMLONG(files), MPFROMSHORT(BKA_SINGLE))));
    EXPECT_FALSE(WinIsWindow(hab_, filesPage));
    EXPECT_EQ(WinWindowFromID(book_, 3001), NULLHANDLE);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))),
              main);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGECOUNT, nullptr, nullptr)), 1u);

    // A page made again later goes to the end with a new id.
    const ULONG again = Insert(BKA_MAJOR | BKA_AUTOPAGESIZE, "Dateisystem", nullptr);
    // With a fresh id, an id kept from the deleted page does not name the new one.
    EXPECT_NE(again, files);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book_, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_LAST, 0))),
              again);
}

}  // namespace
