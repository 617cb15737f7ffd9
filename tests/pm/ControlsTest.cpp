// Static texts, buttons, list boxes, and the frame with its action-bar menu.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "PmFixture.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Menu.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

constexpr ULONG kListId = 1007;

// Takes the low 16 bits of a reply as signed, so that 0xFFFF reads as -1 and compares equal to
// negative constants such as LIT_NONE.
SHORT ShortOf(MRESULT result) {
    return static_cast<SHORT>(SHORT1FROMMR(result));
}

class ControlsTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        page_ = MakeWindow(400, 300);
    }

    // The list is a child of page_, whose window procedure gets its notifications. Tests add the
    // selection style; without LS_MULTIPLESEL the list holds a single selection.
    HWND MakeList(ULONG style) {
        return MakeChild(page_, WC_LISTBOX, "", WS_VISIBLE | style, 20, 20, 200, 150, kListId);
    }

    // Reads the list back through its messages, top to bottom. The count goes through a SHORT, so
    // this suits only lists of up to 32767 items.
    std::vector<std::string> Items(HWND list) {
        std::vector<std::string> items;
        const SHORT count = ShortOf(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
        for (SHORT i = 0; i < count; ++i) {
            items.push_back(WinQueryLboxItemText(list, i));
        }
        return items;
    }

    HWND page_ = NULLHANDLE;
};

// One parameter set: the inserts are carried out in the given order, then the whole list is
// compared with expected. The name becomes part of the test's name, so it must be unique and free
// of spaces.
struct InsertCase {
    const char* name;
    std::vector<std::pair<SHORT, std::string>> inserts;  // index, text
    std::vector<std::string> expected;
};

class ListInsertTest : public ControlsTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(ListInsertTest, ItemsStandWhereTheIndexPutsThem) {
    const HWND list = MakeList(LS_MULTIPLESEL);
    for (const auto& [index, text] : GetParam().inserts) {
        // The reply is the index the item landed on; the error replies are negative. The cast to
        // USHORT carries the negative LIT_ constants through the 16-bit parameter.
        EXPECT_GE(ShortOf(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(index)),
                                     MPFROMP(text.c_str()))),
                  0);
    }
    EXPECT_EQ(Items(list), GetParam().expected);
}

// In the sorted cases "Alpha" stands before "alpha" although it was inserted later, so spellings
// that differ only in case still have a fixed order. The code page 850 word comes after "Zebra",
// not next to U. Its literal is split because "\x9a" followed by "be" would be read as one longer
// hex escape. In the last case "b" is pushed down by "a" at 0, then "m" at 1 goes between them.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListInsertTest,
    ::testing::Values(InsertCase{"EndKeepsOrder",
                                 {{LIT_END, "neu : c:\\b"}, {LIT_END, "neu : c:\\a"}},
                                 {"neu : c:\\b", "neu : c:\\a"}},
                      InsertCase{"SortedIgnoresCaseAndKeepsBothSpellings",
                                 {{LIT_SORTASCENDING, "beta"},
                                  {LIT_SORTASCENDING, "Gamma"},
                                  {LIT_SORTASCENDING, "alpha"},
                                  {LIT_SORTASCENDING, "Alpha"}},
                                 {"Alpha", "alpha", "beta", "Gamma"}},
                      InsertCase{"SortedReadsCodePage850",
                                 {{LIT_SORTASCENDING,
                                   "\x9a"
                                   "ber"},  // "Über" in code page 850
                                  {LIT_SORTASCENDING, "Zebra"},
                                  {LIT_SORTASCENDING, "Apfel"}},
                                 {"Apfel", "Zebra",
                                  "\x9a"
                                  "ber"}},
                      InsertCase{
                          "AtAnIndex", {{LIT_END, "b"}, {0, "a"}, {1, "m"}}, {"a", "m", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Also shows the loop that callers use to collect a selection: each query names the last index
// found and gets the next selected one after it.
TEST_F(ControlsTest, QuerySelectionWalksTheSelectedItemsOfAMultipleSelectionList) {
    const HWND list = MakeList(LS_MULTIPLESEL);
    for (const char* text : {"a", "b", "c", "d", "e"}) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text));
    }
    for (USHORT index : {1, 3, 4}) {
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(index), MPFROMSHORT(TRUE));
    }
    std::vector<SHORT> selected;
    // LIT_FIRST starts the search at the top. The queries then run LIT_FIRST to 1, 1 to 3, 3 to 4,
    // and 4 to LIT_NONE, which ends the loop.
    SHORT index = LIT_FIRST;
    while ((index = ShortOf(WinSendMsg(list, LM_QUERYSELECTION,
                                       MPFROMSHORT(static_cast<USHORT>(index)), nullptr))) !=
           LIT_NONE) {
        selected.push_back(index);
    }
    EXPECT_EQ(selected, (std::vector<SHORT>{1, 3, 4}));

    // With 3 deselected, the search after 1 has to skip to 4.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(FALSE));
    EXPECT_EQ(ShortOf(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(1), nullptr)), 4);
    // LIT_NONE as the index with FALSE clears the whole selection, so that even a search from the
    // top finds nothing.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_NONE)), MPFROMSHORT(FALSE));
    EXPECT_EQ(ShortOf(WinSendMsg(list, LM_QUERYSELECTION,
                                 MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)),
              LIT_NONE);
}

TEST_F(ControlsTest, SelectItemNotifiesTheOwnerBeforeItReturns) {
    const HWND list = MakeList(0);
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("eins"));
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP("zwei"));
    // Static, so that the lambda below can write it without a capture.
    static SHORT selectedWhenNotified;
    // Assigned apart from the declaration, since a static is initialized only once; -99 is no
    // index and so shows that no notification came.
    selectedWhenNotified = -99;
    Handle([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CONTROL) {
            // Asks the list from within the notification: mp2 carries the list's handle, and the
            // answer must already be the new selection.
            selectedWhenNotified = static_cast<SHORT>(
                SHORT1FROMMR(WinSendMsg(static_cast<HWND>(LONGFROMMP(mp2)), LM_QUERYSELECTION,
                                        MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), nullptr)));
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });

    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    const std::vector<Received> notes = ReceivedOf(WM_CONTROL);  // no pumping: already there
    ASSERT_EQ(notes.size(), 1u);
    // The low half of mp1 holds the control's id, the high half the notification code.
    EXPECT_EQ(notes[0].mp1, LONGFROMMP(MPFROM2SHORT(kListId, LN_SELECT)));
    EXPECT_EQ(notes[0].mp2, static_cast<ULONG>(list));
    EXPECT_EQ(selectedWhenNotified, 1);

    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));  // no change
    EXPECT_EQ(ReceivedOf(WM_CONTROL).size(), 1u);
    // Selecting 0 takes the selection from 1 and notifies again; the handler then sees 0 as the
    // first selected item.
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));  // single: moves
    EXPECT_EQ(selectedWhenNotified, 0);
}

TEST_F(ControlsTest, ItemTextsAreReadWholeOrCutToTheBuffer) {
    const HWND list = MakeList(LS_MULTIPLESEL);
    // 9 + 400 = 409 characters, more than the 260-byte buffer used below.
    const std::string longPath = "neu : c:\\" + std::string(400, 'x');
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
               MPFROMP(longPath.c_str()));
    EXPECT_EQ(WinQueryLboxItemText(list, 0), longPath);
    EXPECT_EQ(ShortOf(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(0), nullptr)),
              static_cast<SHORT>(longPath.size()));
    // The buffer size travels in the high half of mp1. Of 260 bytes, 259 take text and one the
    // closing zero; the reply counts the text only.
    char buffer[260];
    EXPECT_EQ(
        LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(0, sizeof buffer), buffer)),
        259u);
    EXPECT_EQ(std::string(buffer), longPath.substr(0, 259));
    // The list has one item, so index 5 does not exist; the error reply differs from the length 0
    // of an empty text.
    EXPECT_EQ(ShortOf(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(5), nullptr)),
              LIT_ERROR);
}

TEST_F(ControlsTest, DeleteItemAndDeleteAllEmptyTheList) {
    const HWND list = MakeList(0);
    for (const char* text : {"a", "b", "c"}) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text));
    }
    // The reply is the number of items left, not the index deleted.
    EXPECT_EQ(ShortOf(WinSendMsg(list, LM_DELETEITEM, MPFROMSHORT(1), nullptr)), 2);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c"}));
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    EXPECT_TRUE(Items(list).empty());
    EXPECT_TRUE(ReceivedOf(WM_CONTROL).empty());  // deleting notifies nobody
}

// Uses MPFROMINDEX and the full 32-bit replies throughout, because the 16-bit forms used by the
// other tests cannot express these indexes.
TEST_F(ControlsTest, AListHoldsMoreItemsThanAShortCanCount) {
    const HWND list = MakeList(LS_MULTIPLESEL);
    // Above 65535, the largest unsigned short, and not merely above 32767.
    constexpr LONG kItems = 70000;
    for (LONG i = 0; i < kItems; ++i) {
        // Each text carries its own row number, so that a wrong row is recognized when it is read
        // back.
        const std::string text = "neu : c:\\f" + std::to_string(i);
        ASSERT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_END),
                                                          MPFROMP(text.c_str())))),
                  i);
    }
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr))),
              kItems);
    // Row 65535 is the delicate one: cut to a signed short it would read as -1.
    EXPECT_EQ(WinQueryLboxItemText(list, 65535), "neu : c:\\f65535");
    EXPECT_EQ(WinQueryLboxItemText(list, kItems - 1), "neu : c:\\f69999");
    // Selected out of order on purpose; the query must still deliver them ascending. Row 65535
    // must not be taken for the end of the selection.
    for (const LONG row : {65535, 40000, 69999}) {
        WinSendMsg(list, LM_SELECTITEM, MPFROMINDEX(row), MPFROMSHORT(TRUE));
    }
    std::vector<LONG> selected;
    LONG row = LIT_FIRST;
    while ((row = static_cast<LONG>(LONGFROMMR(
                WinSendMsg(list, LM_QUERYSELECTION, MPFROMINDEX(row), nullptr)))) != LIT_NONE) {
        selected.push_back(row);
    }
    EXPECT_EQ(selected, (std::vector<LONG>{40000, 65535, 69999}));
    // A sorted insert and a delete past the old bound.
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(
                  WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_SORTASCENDING), MPFROMP("zzz")))),
              kItems);
    // "zzz" sorted behind every "neu" text, at index 70000, which made 70001 items. Deleting one
    // leaves 70000, and that count is the reply.
    EXPECT_EQ(
        static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_DELETEITEM, MPFROMINDEX(66000), nullptr))),
        kItems);
    // The old row 66000 is gone, so the row after it has moved up into its place.
    EXPECT_EQ(WinQueryLboxItemText(list, 66000), "neu : c:\\f66001");
}

TEST_F(ControlsTest, TheKeyboardFocusGoesThroughAWindowsControlsInReadingOrder) {
    // Made top left, bottom, top right: the made order and the reading order go round the three
    // the opposite ways.
    Handle([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        // The lists are made while their parent is being created, so the handler has to be set
        // before MakeWindow is called.
        if (msg == WM_CREATE) {
            // Positions count from the lower left corner, so y = 110 is the upper row. List 1 is
            // top left, 2 is bottom left, 3 is top right.
            const std::pair<LONG, LONG> places[] = {{10, 110}, {10, 10}, {160, 110}};
            ULONG id = 1;
            for (const auto& [x, y] : places) {
                WinCreateWindow(hwnd, WC_LISTBOX, "", WS_VISIBLE, x, y, 140, 80, hwnd, HWND_TOP,
                                id++);
            }
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    const HWND window = MakeWindow(320, 210);
    // Gives the Qt widget behind a control, since the focus chain exists only on the Qt side.
    const auto widget = [window](ULONG id) {
        return pm::FindWindow(WinWindowFromID(window, id))->widget;
    };
    // The chain also runs through each list's own parts; only the three lists count here.
    std::vector<QWidget*> order;
    QWidget* next = widget(1);
    // The focus chain is a ring without an end; the limit of 50 steps stops the search if one of
    // the lists is not in it.
    for (int step = 0; step < 50 && order.size() < 3; ++step, next = next->nextInFocusChain()) {
        if (next == widget(1) || next == widget(2) || next == widget(3)) {
            order.push_back(next);
        }
    }
    // Reading order is the upper row from left to right, then the lower one: 1, 3, 2. The order of
    // creation would give 1, 2, 3.
    EXPECT_EQ(order, (std::vector<QWidget*>{widget(1), widget(3), widget(2)}));
}

// Tab goes from control to control: a program window holding controls (a client, a notebook
// page) is no stop of its own, where the focus would seem lost.
TEST_F(ControlsTest, TabStopsAtTheControlsOnlyNotAtTheWindowsHoldingThem) {
    const HWND button =
        MakeChild(page_, WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON, 20, 250, 80, 30, 1);
    // A program window inside the page, holding the list. Both the page and this one must be
    // passed over by Tab.
    const HWND inner = MakeChild(page_, kClass, "", WS_VISIBLE, 20, 20, 300, 200, 2);
    const HWND list = MakeChild(inner, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 200, 150, 3);
    // The page has to be shown and active before a control in it can take the keyboard focus.
    WinSetWindowPos(page_, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    Pump();
    WinSetFocus(HWND_DESKTOP, button);
    // The loop below sends its keys to the focus widget and would otherwise pass a null pointer.
    ASSERT_NE(QApplication::focusWidget(), nullptr);

    std::vector<QWidget*> stops;
    for (int i = 0; i < 4; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The focus widget is asked for anew on each round, so every Tab goes to the control the
        // last one reached.
        QCoreApplication::sendEvent(QApplication::focusWidget(), &tab);
        stops.push_back(QApplication::focusWidget());
    }
    QWidget* const buttonWidget = pm::FindWindow(button)->widget;
    QWidget* const listWidget = pm::FindWindow(list)->widget;
    // Four stops go round the two controls twice, starting from the button. A stop at either
    // holding window would break the alternation.
    EXPECT_EQ(stops, (std::vector<QWidget*>{listWidget, buttonWidget, listWidget, buttonWidget}));
}

// Enter presses the push-button that has the focus, as the space bar does.
TEST_F(ControlsTest, EnterPressesTheFocusedPushButton) {
    const HWND button =
        MakeChild(page_, WC_BUTTON, "Zurücklegen", WS_VISIBLE | BS_PUSHBUTTON, 20, 250, 80, 30, 9);
    // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter); both
    // must press the button.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(pm::FindWindow(button)->widget, &press);
    }
    // The button posts WM_COMMAND, so nothing has arrived until the queue is emptied.
    Pump();
    const std::vector<Received> commands = ReceivedOf(WM_COMMAND);
    // One command for each key: a press that counted twice would show here as well.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].mp1, 9u);
}

// Each item carries a handle; a folder or file handle shows its symbol before the text.
TEST_F(ControlsTest, ItemHandlesStayWithTheirItemsAndShowTheKindOfEntry) {
    const HWND list = MakeList(LS_MULTIPLESEL);
    for (const char* text : {"neu : c:\\app", "neu : c:\\app\\a.exe", "gelöscht : c:\\old"}) {
        WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(text));
    }
    EXPECT_TRUE(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(0), MPFROMLONG(LIH_FOLDER)));
    EXPECT_TRUE(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(1), MPFROMLONG(LIH_FILE)));
    // Three items have the indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(3), MPFROMLONG(LIH_FILE)));
    // Inserting at 0 moves the folder to 1, the file to 2 and the deleted entry to 3; the next
    // line takes out the file. The handles must move along with their items.
    WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(0), MPFROMP("geändert : c:\\config.sys"));
    WinSendMsg(list, LM_DELETEITEM, MPFROMINDEX(2), nullptr);  // the file moved down to 2
    const auto handle = [list](LONG index) {
        return LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(index), nullptr));
    };
    // An item that was never given a handle answers 0, even at an index where another item's
    // handle stood before.
    EXPECT_EQ(handle(0), 0u);
    EXPECT_EQ(handle(1), LIH_FOLDER);
    EXPECT_EQ(handle(2), 0u);
    const auto* view = static_cast<QListView*>(pm::FindWindow(list)->widget);
    const auto icon = [view](int row) {
        // The symbol is the item's decoration in the Qt model; an item without one gives a null
        // icon.
        return view->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
    };
    EXPECT_FALSE(icon(1).isNull());
    EXPECT_TRUE(icon(0).isNull());
    EXPECT_TRUE(icon(2).isNull());
}

// Keys and clicks as the user gives them to the list's widget.
class ListInputTest : public ControlsTest {
  protected:
    // Eight items, "c:\0" to "c:\7", so that the number in the text equals the row. The base SetUp
    // must come first, as it makes the page the list stands on.
    void SetUp() override {
        ControlsTest::SetUp();
        list_ = MakeList(LS_MULTIPLESEL | LS_HORZSCROLL);
        for (int i = 0; i < 8; ++i) {
            const std::string text = "c:\\" + std::to_string(i);
            WinSendMsg(list_, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(text.c_str()));
        }
        view_ = static_cast<QListView*>(pm::FindWindow(list_)->widget);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A real space key press carries its character as text, the other keys used here do not.
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // Sent straight to the widget, so the list needs no keyboard focus.
        QApplication::sendEvent(view_, &press);
    }
    void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // visualRect is in viewport coordinates, and so the mouse events go to the viewport and
        // not to the view itself.
        const QPointF at = view_->visualRect(view_->model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, view_->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(view_->viewport(), &press);
        // The last button argument is the state after the event: on release the left button caused
        // it but is no longer held.
        QMouseEvent release(QEvent::MouseButtonRelease, at, view_->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(view_->viewport(), &release);
    }
    // Reads the selection through the list's messages rather than the Qt model, so the tests see
    // what the program would see.
    std::vector<LONG> Selected() {
        std::vector<LONG> rows;
        LONG row = LIT_FIRST;
        while ((row = static_cast<LONG>(LONGFROMMR(WinSendMsg(
                    list_, LM_QUERYSELECTION, MPFROMINDEX(row), nullptr)))) != LIT_NONE) {
            rows.push_back(row);
        }
        return rows;
    }

    HWND list_ = NULLHANDLE;
    QListView* view_ = nullptr;
};

TEST_F(ListInputTest, SpaceTogglesShiftExtendsAndCtrlASelectsAll) {
    // Setting the current row may select it as well; clearing afterwards leaves the cursor on row
    // 0 with nothing selected.
    view_->setCurrentIndex(view_->model()->index(0, 0));
    view_->selectionModel()->clearSelection();
    Key(Qt::Key_Space);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0}));
    // Plain arrow keys move the cursor, here to 1 and then to 2, and leave the selection alone.
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0}));
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0}));
    Key(Qt::Key_Space);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0, 2}));
    // A second space on the same row takes back row 2 and leaves row 0 selected.
    Key(Qt::Key_Space);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0}));
    // The cursor is on row 2, which is not selected at this point. Two steps with Shift select 2
    // to 4 and keep row 0, which lies outside the range.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<LONG>{0, 2, 3, 4}));
    EXPECT_FALSE(ReceivedOf(WM_CONTROL).empty()) << "the owner hears of the user's selections";
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected().size(), 8u);
}

TEST_F(ListInputTest, ALongLineScrollsIntoViewSideways) {
    // Lets the pending layout finish first; a maximum of 0 then means that the short lines fit the
    // width.
    QApplication::processEvents();
    EXPECT_EQ(view_->horizontalScrollBar()->maximum(), 0);
    const std::string longPath = "neu : c:\\" + std::string(300, 'w') + "\\ende.dll";
    WinSendMsg(list_, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(longPath.c_str()));
    // A short line added after the long one must not shrink the scroll range again.
    WinSendMsg(list_, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP("c:\\kurz"));
    // Forces the layout now, as the scroll range is brought up to date only with it.
    view_->doItemsLayout();
    const int widest = view_->fontMetrics().horizontalAdvance(QString::fromStdString(longPath));
    // The farthest scroll position plus the visible width is the rightmost point that can be
    // reached, and the whole text must lie within it.
    EXPECT_GE(view_->horizontalScrollBar()->maximum() + view_->viewport()->width(), widest);
}

TEST_F(ListInputTest, AClickTogglesAndShiftClickSelectsTheRange) {
    Click(1);
    Click(5);
    EXPECT_EQ(Selected(), (std::vector<LONG>{1, 5}));
    // A click on a selected row deselects it and leaves the others as they are.
    Click(5);
    EXPECT_EQ(Selected(), (std::vector<LONG>{1}));
    // This click selects row 3 and makes it the start of the range. The Shift click then adds 3 to
    // 6, while row 1 stays selected.
    Click(3);
    Click(6, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<LONG>{1, 3, 4, 5, 6}));
}

TEST_F(ControlsTest, AutoCheckBoxTogglesAndNotifiesPlainCheckBoxOnlyNotifies) {
    // The size -1 together with BS_AUTOSIZE leaves the measuring to the button.
    const HWND automatic =
        MakeChild(page_, WC_BUTTON, "~Schnellsuche", WS_VISIBLE | BS_AUTOSIZE | BS_AUTOCHECKBOX, 10,
                  10, -1, -1, 1013);
    const HWND plain =
        MakeChild(page_, WC_BUTTON, "Backup", WS_VISIBLE | BS_CHECKBOX, 10, 40, 80, 20, 1042);
    // BM_SETCHECK answers with the state before the change, here 0.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(automatic, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(automatic, BM_QUERYCHECK, nullptr, nullptr)), 1);
    EXPECT_TRUE(ReceivedOf(WM_CONTROL).empty());  // setting the state is no click

    WinSendMsg(automatic, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(automatic, BM_QUERYCHECK, nullptr, nullptr)), 0);
    // A plain check box tells its owner of the click but keeps its state; changing it is left to
    // the owner.
    WinSendMsg(plain, BM_CLICK, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(plain, BM_QUERYCHECK, nullptr, nullptr)), 0);

    // Both clicks are there without pumping, in the order made: check boxes notify through
    // WM_CONTROL at once, not through a posted command.
    const std::vector<Received> clicks = ReceivedOf(WM_CONTROL);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].mp1, LONGFROMMP(MPFROM2SHORT(1013, BN_CLICKED)));
    EXPECT_EQ(clicks[1].mp1, LONGFROMMP(MPFROM2SHORT(1042, BN_CLICKED)));
    SWP position;
    WinQueryWindowPos(automatic, &position);
    EXPECT_GT(position.cx, 0);  // autosized to its label
    // The tilde marks the shortcut letter and stays in the window text.
    EXPECT_EQ(WinQueryWindowText(automatic), "~Schnellsuche");
}

TEST_F(ControlsTest, PushButtonPostsItsCommandToTheOwner) {
    const HWND button = MakeChild(page_, WC_BUTTON, "System sichern", WS_VISIBLE | BS_PUSHBUTTON,
                                  20, 20, 120, 30, 1010);
    WinSendMsg(button, BM_CLICK, nullptr, nullptr);
    EXPECT_TRUE(ReceivedOf(WM_COMMAND).empty());  // posted, not sent
    Pump();
    const std::vector<Received> commands = ReceivedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, page_);
    EXPECT_EQ(commands[0].mp1, 1010u);
    // The low half of mp2 tells where the command came from, so an owner can tell a button from a
    // menu item with the same id.
    EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(commands[0].mp2)), CMDSRC_PUSHBUTTON);

    WinEnableWindow(button, FALSE);
    EXPECT_FALSE(WinIsWindowEnabled(button));
    WinSendMsg(button, BM_CLICK, nullptr, nullptr);
    Pump();
    // The count includes the command from before the button was disabled, so it has to stay at 1.
    EXPECT_EQ(ReceivedOf(WM_COMMAND).size(), 1u);  // a disabled button does nothing
}

TEST_F(ControlsTest, StaticTextShowsItsBytesDecoded) {
    const HWND text =
        MakeChild(page_, WC_STATIC, "", WS_VISIBLE | SS_TEXT | DT_CENTER, 10, 10, 200, 20, 1005);
    // Byte 0x94 is "ö" in code page 850; the label must hold the decoded character.
    WinSetWindowText(text, "L\x94schen beendet !");
    const auto* label = qobject_cast<QLabel*>(pm::FindWindow(text)->widget);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Löschen beendet !"));
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
}

// Builds a standard window with a menu of two submenus for each test. The menu and the client are
// found or returned as windows of their own, so tests can send to either.
class FrameTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        // Registered before the frame is created, because FCF_MENU looks up the template by the
        // resource id 256 given there.
        WinRegisterMenu(
            256, {{"~Datei", 256, MIS_TEXT, 0, {{"Programm ~beenden", 501, MIS_TEXT, 0, {}}}},
                  {"~Aktionen",
                   260,
                   MIS_TEXT,
                   0,
                   {{"~System sichern", 504, MIS_TEXT, 0, {}},
                    {"", 65535, MIS_SEPARATOR, MIA_DISABLED, {}},
                    {"Programm ~l\xc3\xb6schen", 502, MIS_TEXT, 0, {}}}}});
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClass, "Quorin Nuvel 0.99", 0, 0, 256,
                                    &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        menu_ = WinWindowFromID(frame_, FID_MENU);
        ASSERT_NE(menu_, NULLHANDLE);
        // The size 500 by 350 is what the layout test below calculates with.
        WinSetWindowPos(frame_, HWND_TOP, 100, 100, 500, 350, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    }

    // Finds the Qt action by the item id kept in its data. The search goes through all descendants
    // and so reaches submenu items; an unknown id gives null.
    QAction* ActionOf(USHORT id) {
        for (QAction* action : pm::FindWindow(menu_)->widget->findChildren<QAction*>()) {
            if (action->data().toUInt() == id) {
                return action;
            }
        }
        return nullptr;
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    HWND menu_ = NULLHANDLE;
};

TEST_F(FrameTest, ClientFillsTheFrameBelowTheMenu) {
    EXPECT_EQ(WinWindowFromID(frame_, FID_CLIENT), client_);
    SWP client, menu;
    WinQueryWindowPos(client_, &client);
    WinQueryWindowPos(menu_, &menu);
    // Heights count from the bottom: the client begins at 0, the menu sits directly on its upper
    // edge, and the two together make up the 350 of the frame.
    EXPECT_EQ(client.y, 0);
    EXPECT_EQ(client.cx, 500);
    EXPECT_EQ(client.cy + menu.cy, 350);
    EXPECT_EQ(menu.y, client.cy);
    EXPECT_EQ(WinQueryWindowText(frame_), "Quorin Nuvel 0.99");
}

TEST_F(FrameTest, MenuAttributesDisableAndEnableItems) {
    // The low half is the mask of attributes to change, the high half their new values; the same
    // bit in both sets it.
    const MPARAM disable = MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(502, TRUE), disable)));
    // Only the attributes named in the mask come back, so the reply can be compared with the
    // single bit.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(502, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);
    EXPECT_FALSE(ActionOf(502)->isEnabled());
    // A neighbour in the same submenu must stay enabled.
    EXPECT_TRUE(ActionOf(504)->isEnabled());

    // The bit is in the mask but 0 in the value, which clears it.
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(502, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    EXPECT_TRUE(ActionOf(502)->isEnabled());
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(65535, TRUE),
                                      MPFROMSHORT(MIA_DISABLED))),
              MIA_DISABLED);  // the separator
    // Without "include submenus" only the action bar's own items are found.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(502, FALSE), disable)));
    // An id that is nowhere in the menu fails even when submenus are searched.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(999, TRUE), disable)));

    char text[64];
    // As with list items, the high half of mp1 gives the size of the buffer that mp2 points to.
    WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(502, sizeof text), text);
    EXPECT_STREQ(text, "Programm ~l\xc3\xb6schen");
    // The menu keeps the tilde in its own text, while the Qt action needs "&" to mark the shortcut
    // letter.
    EXPECT_EQ(ActionOf(502)->text(), QStringLiteral("Programm &löschen"));
}

TEST_F(FrameTest, ChosenMenuItemReachesTheClientAsCommand) {
    // Triggers the action as a user's choice would; the command is posted, so it takes Pump to
    // deliver it.
    ActionOf(504)->trigger();
    Pump();
    const std::vector<Received> commands = ReceivedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The command goes to the client and not to the frame, although the menu belongs to the frame.
    EXPECT_EQ(commands[0].hwnd, client_);
    EXPECT_EQ(commands[0].mp1, 504u);
    EXPECT_EQ(SHORT1FROMMP(MPFROMLONG(commands[0].mp2)), CMDSRC_MENU);
}

TEST_F(FrameTest, ClosingTheFrameAsksTheClientWhoseDefaultEndsTheLoop) {
    pm::FindWindow(frame_)->widget->close();
    QMSG qmsg;
    // WinGetMsg returns false only for WM_QUIT. The client's default handling of WM_CLOSE posts
    // it, so no handler is set in this test.
    EXPECT_FALSE(WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_QUIT);
    ASSERT_EQ(ReceivedOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(ReceivedOf(WM_CLOSE).front().hwnd, client_);
    EXPECT_TRUE(WinIsWindow(hab_, frame_));  // closing destroys nothing by itself
}

// No menu is registered under 4711. The frame asks for one with FCF_MENU, so creation fails as a
// whole instead of giving a window without a menu.
TEST_F(FrameTest, MissingMenuTemplateFailsTheFrame) {
    ULONG flags = FCF_TITLEBAR | FCF_MENU;
    HWND client = NULLHANDLE;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClass, "x", 0, 0, 4711, &client),
              NULLHANDLE);
}

}  // namespace
