// The notebook: pages in a row, major tabs on the right, a status line with page-turn buttons;
// Alt+PgUp/PgDn and Ctrl+PgUp/PgDn turn the pages from the keyboard.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "platform/pm/Controls.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Colors.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

// Keeps a row of pages in one Qt widget and shows the attached window of a single top page.
// Requests arrive as messages in NotebookProc, which finds the widget behind the handle and
// changes its page list, sizes or colours. A change to pages, texts or colours goes through
// RebuildTabs, which ends in ShowState, which ends in LayOut, while turning a page starts at
// TurnTo and joins the same chain at ShowState. Pages hold window handles rather than pointers, so
// a window is looked up again at each use and skipped when it is gone.
constexpr int kMargin = 4;
constexpr int kBackPages = 6;  // room for the edges of the pages behind
constexpr int kTabGap = 2;
constexpr int kStatusGap = 8;
constexpr int kBackTabShade = 115;  // tabs behind the top page are this much darker (percent)

// A page with BKA_MAJOR in its style starts a section and gets a tab; the pages after it without
// that bit belong to it until the next major page. An id of 0 stands for no page.
struct Page {
    ULONG id = 0;
    USHORT style = 0;
    std::string tabText;
    std::string statusText;
    HWND window = NULLHANDLE;
};

// The first control of the page that Tab stops at; the page itself when it has none.
void FocusFirstControl(QWidget& page) {
    // The focus chain is a ring, so the walk stops when it comes back to the page or steps onto a
    // widget outside it.
    for (QWidget* next = page.nextInFocusChain(); next != &page && page.isAncestorOf(next);
         next = next->nextInFocusChain()) {
        // isVisibleTo asks whether the control would show if the page did, so the test also works
        // while the notebook itself is still hidden. Controls that take focus by click alone are
        // passed over.
        if ((next->focusPolicy() & Qt::TabFocus) != 0 && next->isVisibleTo(&page) &&
            next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The page list and sizes are public because the message helpers below change them directly.
// Whoever does so must call RebuildTabs, TurnTo or LayOut afterwards, or tabs, buttons and page
// windows keep their old state.
class NotebookWidget : public QWidget {
  public:
    NotebookWidget(QWidget* parent, ULONG style)
        : QWidget(parent),
          style_(style),
          status_(new QLabel(this)),
          previous_(new QToolButton(this)),
          next_(new QToolButton(this)) {
        // Without this QLabel would guess the format, and a status text that looks like markup
        // would be shown as rich text.
        status_->setTextFormat(Qt::PlainText);
        status_->setAlignment(((style & BKS_STATUSTEXTRIGHT) != 0    ? Qt::AlignRight
                               : (style & BKS_STATUSTEXTCENTER) != 0 ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft) |
                              Qt::AlignVCenter);
        previous_->setArrowType(Qt::LeftArrow);
        next_->setArrowType(Qt::RightArrow);
        connect(previous_, &QToolButton::clicked, this, [this] { Step(-1); });
        connect(next_, &QToolButton::clicked, this, [this] { Step(1); });
        // Pages turn from the keyboard too: Alt+PgUp/PgDn as in PM, Ctrl+PgUp/PgDn as in Qt.
        for (const QKeyCombination& key :
             {QKeyCombination(Qt::AltModifier, Qt::Key_PageUp),
              QKeyCombination(Qt::ControlModifier, Qt::Key_PageUp),
              QKeyCombination(Qt::AltModifier, Qt::Key_PageDown),
              QKeyCombination(Qt::ControlModifier, Qt::Key_PageDown)}) {
            auto* shortcut = new QShortcut(QKeySequence(key), this);
            // The keys work while the focus is in the notebook or in a control on one of its
            // pages, but not from elsewhere in the same window.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            const int direction = key.key() == Qt::Key_PageUp ? -1 : 1;
            connect(shortcut, &QShortcut::activated, this, [this, direction] { Step(direction); });
        }
        // The colours must be set before RebuildTabs, which writes them into the tabs' style
        // sheet. With no pages yet that call creates no tab, but it disables both page-turn
        // buttons.
        pageColor_ = palette().color(QPalette::Window);
        majorColor_ = palette().color(QPalette::Button);
        majorTextColor_ = palette().color(QPalette::ButtonText);
        RebuildTabs();
    }

    // The order here is the page order: it decides the neighbours for page turning and which
    // section a page falls in. Inserting or erasing invalidates pointers and iterators into the
    // list, so a Page pointer must not be used after either.
    std::vector<Page> pages;
    ULONG topPage = 0;
    // Counts up from 1 and is not set back when pages are deleted, so a deleted page's id does not
    // come to mean another page, and 0 stays free for no page and for failure.
    ULONG nextPageId = 1;
    QSize majorTab{80, 24};
    QSize pageButton{24, 24};

    // Distances of the page rectangle from the notebook's edges: left, bottom, right, top.
    RECTL PageInsets() const {
        // The strip below the page holds both the buttons and the status text, so the taller of
        // the two decides. With 24 pixel buttons and a font 16 high it is max(24, 20) = 24, which
        // makes the insets 4 left, 34 bottom, 90 right and 4 top.
        const int strip = std::max(pageButton.height(), fontMetrics().height() + 4);
        return RECTL{kMargin, kMargin + kBackPages + strip, majorTab.width() + kMargin + kBackPages,
                     kMargin};
    }

    // The page rectangle in the notebook's PM coordinates.
    RECTL PageRect() const {
        // PM's y axis runs upwards, so the bottom inset is yBottom itself and the top inset is
        // taken off the height. A notebook of 400 by 300 with the insets 4, 34, 90, 4 gives x 4 to
        // 310 and y 34 to 296.
        const RECTL insets = PageInsets();
        return RECTL{insets.xLeft, insets.yBottom, width() - insets.xRight, height() - insets.yTop};
    }

    // Returns null for an unknown id, 0 included. The pointer leads into the page list and holds
    // until that list changes.
    Page* Find(ULONG id) {
        const auto found = std::find_if(pages.begin(), pages.end(),
                                        [id](const Page& page) { return page.id == id; });
        return found == pages.end() ? nullptr : &*found;
    }

    // An invalid colour means leave this one as it is, so a caller can change one colour and pass
    // QColor() for the others. The tabs carry their colours in a style sheet and must be made
    // anew; the page area needs just a repaint.
    void SetColors(const QColor& page, const QColor& major, const QColor& majorText) {
        pageColor_ = page.isValid() ? page : pageColor_;
        majorColor_ = major.isValid() ? major : majorColor_;
        majorTextColor_ = majorText.isValid() ? majorText : majorTextColor_;
        RebuildTabs();
        update();
    }

    // An unknown id falls back to the first page, and to 0 when there are no pages. Calling it
    // with the current top page is useful too: it applies visibility, tab and status line again
    // without moving the focus.
    void TurnTo(ULONG id) {
        // Read before any page is hidden, because Qt takes the focus away from a widget that is
        // being hidden and the old place would be lost.
        const QWidget* focus = QApplication::focusWidget();
        const ULONG before = topPage;
        topPage = Find(id) != nullptr ? id : (pages.empty() ? 0 : pages.front().id);
        const bool focusMoves = topPage != before && focus != nullptr && isAncestorOf(focus);
        QWidget* shown = nullptr;
        for (const Page& page : pages) {
            if (const WindowPtr window = FindWindow(page.window)) {
                // Each attached window is set, not just the old and new one, so a window attached
                // to a page that is not on top gets hidden here as well.
                window->widget->setVisible(page.id == topPage);
                shown = page.id == topPage ? window->widget : shown;
            }
        }
        ShowState();
        // The keyboard follows the page: its first control takes the focus that was in the
        // notebook, so that Tab goes on from there and no key lands on a page out of sight.
        if (focusMoves && shown != nullptr) {
            FocusFirstControl(*shown);
        }
    }

    // Places the tabs, the status line, the page-turn buttons and the auto-sized page windows.
    void LayOut() {
        // Works in Qt coordinates with y downwards, while the page rectangle is PM style. In the
        // 400 by 300 example the strip starts at 300 - 34 = 266, the buttons stand at x 260 and
        // 286, and the status text is 248 wide, ending 8 pixels before them.
        const RECTL page = PageRect();
        // Takes the margin and page edges off the bottom inset again, which leaves the strip
        // height PageInsets computed.
        const int strip = PageInsets().yBottom - kMargin - kBackPages;
        const int stripTop = height() - page.yBottom;
        const int buttons = 2 * pageButton.width() + kTabGap;
        // A right-aligned status text keeps a gap to the page-turn buttons beside it.
        status_->setGeometry(page.xLeft, stripTop,
                             std::max(0, page.xRight - page.xLeft - buttons - kStatusGap), strip);
        previous_->setGeometry(page.xRight - buttons, stripTop, pageButton.width(),
                               pageButton.height());
        next_->setGeometry(page.xRight - pageButton.width(), stripTop, pageButton.width(),
                           pageButton.height());
        int y = kMargin;
        for (const auto& [id, tab] : tabs_) {
            // The selected tab stands in front, against the page over the edges of the pages
            // behind; the others stand back behind those edges.
            const int left = tab->isChecked() ? page.xRight : page.xRight + kBackPages;
            tab->setGeometry(left, y, majorTab.width(), majorTab.height());
            y += majorTab.height() + kTabGap;
        }
        // Windows of hidden pages are sized as well, so they already fit when their page is turned
        // to. Without BKA_AUTOPAGESIZE a window keeps the position and size the program gave it.
        for (const Page& each : pages) {
            const WindowPtr window = FindWindow(each.window);
            if (window && (each.style & BKA_AUTOPAGESIZE) != 0) {
                SetWindowGeometry(*window, page.xLeft, page.yBottom, page.xRight - page.xLeft,
                                  page.yTop - page.yBottom);
            }
        }
    }

    // Makes the tabs anew after pages, tab texts or colours changed.
    void RebuildTabs() {
        // Deleting a child widget also removes it from its Qt parent. TurnTo does not come through
        // here, so a tab is not deleted by the page turn that its own click started.
        for (const auto& [id, tab] : tabs_) {
            delete tab;
        }
        tabs_.clear();
        // The selected tab has the page's colour and no border towards the page, as if it were
        // part of it; the tabs behind are shaded.
        const QString sheet =
            QStringLiteral(
                "QPushButton { text-align: %1; padding-left: 4px; background-color: %2;"
                " color: %3; border: 1px solid palette(dark); }"
                "QPushButton:checked { background-color: %4; border-left: none;"
                " border-top: 1px solid palette(light); font-weight: bold; }")
                .arg((style_ & BKS_TABTEXTCENTER) != 0  ? "center"
                     : (style_ & BKS_TABTEXTRIGHT) != 0 ? "right"
                                                        : "left",
                     majorColor_.darker(kBackTabShade).name(), majorTextColor_.name(),
                     pageColor_.name());
        for (const Page& page : pages) {
            if ((page.style & BKA_MAJOR) == 0) {
                continue;
            }
            auto* tab = new QPushButton(ShownText(page.tabText), this);
            tab->setCheckable(true);
            // A click on a tab must not take the focus to the tab: TurnTo needs to see where the
            // focus was, and typing belongs to the page.
            tab->setFocusPolicy(Qt::NoFocus);
            tab->setStyleSheet(sheet);
            // The handler keeps the id by value, since the Page it came from may move or vanish
            // when the list changes.
            const ULONG id = page.id;
            connect(tab, &QPushButton::clicked, this, [this, id] { TurnTo(id); });
            // Qt does not show a child by itself when it is added to a parent that is already
            // visible.
            tab->show();
            tabs_.emplace_back(id, tab);
        }
        ShowState();
    }

    // Shows the top page's tab, status text and page-turn buttons.
    void ShowState() {
        const ULONG section = SectionOf(topPage);
        // A click toggles a checkable button before its handler runs, so clicking the selected tab
        // would switch it off; setting each tab's state here puts that right. setChecked does not
        // emit clicked, so no further page turn follows.
        for (const auto& [id, tab] : tabs_) {
            tab->setChecked(id == section);
        }
        const Page* top = Find(topPage);
        status_->setText(top != nullptr && (top->style & BKA_STATUSTEXTON) != 0
                             ? ShownText(top->statusText)
                             : QString());
        const auto at = std::find_if(pages.begin(), pages.end(),
                                     [this](const Page& page) { return page.id == topPage; });
        previous_->setEnabled(at != pages.end() && at != pages.begin());
        next_->setEnabled(at != pages.end() && at + 1 != pages.end());
        LayOut();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        const RECTL page = PageRect();
        // The sheet covers the page and the strip below it, so the status line looks like part of
        // the page. In the 400 by 300 example it starts at 4, 4 and is 306 wide and 262 + 24 = 286
        // high.
        const QRect area(page.xLeft, height() - page.yTop, page.xRight - page.xLeft,
                         page.yTop - page.yBottom + PageInsets().yBottom - kMargin - kBackPages);
        painter.setPen(palette().color(QPalette::Dark));
        // Drawn from the farthest sheet (offset 6) to the nearest (offset 2), so each one covers
        // the one behind except for a two pixel edge. The top page is painted last, over them all.
        for (int edge = kBackPages; edge > 0; edge -= 2) {  // the pages behind, bottom right
            painter.fillRect(area.translated(edge, edge), palette().color(QPalette::Base));
            painter.drawRect(area.translated(edge, edge));
        }
        painter.fillRect(area, pageColor_);
        painter.drawRect(area);
    }

    // Passes the new size on through the window record; the notebook's own parts are placed when
    // NotebookProc gets WM_SIZE.
    void resizeEvent(QResizeEvent* /*event*/) override {
        if (const WindowPtr window = WindowOfWidget(this)) {
            WidgetResized(*window);
        }
    }

  private:
    // The major page whose tab the page belongs to.
    ULONG SectionOf(ULONG id) const {
        ULONG section = 0;
        for (const Page& page : pages) {
            if ((page.style & BKA_MAJOR) != 0) {
                section = page.id;
            }
            if (page.id == id) {
                return section;
            }
        }
        return 0;
    }

    // The index is signed so that stepping back from the first page gives -1 and is refused. The
    // test for a missing top page is needed as well: the search then ends at size, and size - 1
    // would pass as a valid index.
    void Step(int direction) {
        const auto at = std::find_if(pages.begin(), pages.end(),
                                     [this](const Page& page) { return page.id == topPage; });
        const auto index = static_cast<long>(at - pages.begin()) + direction;
        if (at != pages.end() && index >= 0 && index < static_cast<long>(pages.size())) {
            TurnTo(pages[static_cast<size_t>(index)].id);
        }
    }

    const ULONG style_;
    QLabel* status_;
    QToolButton* previous_;
    QToolButton* next_;
    std::vector<std::pair<ULONG, QPushButton*>> tabs_;  // major page id and its tab
    QColor pageColor_;
    QColor majorColor_;
    QColor majorTextColor_;
};

// The cast yields null when the handle belongs to a window whose widget is not a notebook.
NotebookWidget* NotebookOf(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    return window ? dynamic_cast<NotebookWidget*>(window->widget) : nullptr;
}

// Returns the new page's id, or 0 for an unknown order or a missing reference page; the reference
// matters for BKA_NEXT and BKA_PREV alone. The checks come before an id is taken, so a refused
// call changes nothing.
ULONG InsertPage(NotebookWidget& book, ULONG reference, USHORT style, USHORT order) {
    auto position = book.pages.end();
    if (order == BKA_FIRST) {
        position = book.pages.begin();
    } else if (order == BKA_NEXT || order == BKA_PREV) {
        position = std::find_if(book.pages.begin(), book.pages.end(),
                                [reference](const Page& page) { return page.id == reference; });
        if (position == book.pages.end()) {
            return 0;
        }
        // insert puts the page in front of the position, so BKA_PREV uses the reference itself and
        // BKA_NEXT the place after it.
        position += order == BKA_NEXT ? 1 : 0;
    } else if (order != BKA_LAST) {
        return 0;
    }
    const ULONG id = book.nextPageId++;
    book.pages.insert(position, Page{id, style, {}, {}, NULLHANDLE});
    book.RebuildTabs();
    // The first page inserted becomes the top page; later ones leave the top page as it is.
    book.TurnTo(book.topPage != 0 ? book.topPage : id);
    return id;
}

// BKA_ALL ignores the id and succeeds on an empty notebook too; otherwise an unknown id gives
// FALSE. Turning the page before destroying the windows matters: a focus inside the deleted page
// then still counts as being in the notebook and moves on to the new page.
BOOL DeletePages(NotebookWidget& book, ULONG id, USHORT range) {
    std::vector<HWND> windows;
    const auto first = range == BKA_ALL
                           ? book.pages.begin()
                           : std::find_if(book.pages.begin(), book.pages.end(),
                                          [id](const Page& page) { return page.id == id; });
    if (first == book.pages.end()) {
        return range == BKA_ALL ? TRUE : FALSE;
    }
    auto last = range == BKA_ALL ? book.pages.end() : first + 1;
    // Takes the following pages up to the next major one. With major pages 1 and 4 and the order
    // 1, 2, 3, 4, deleting from 1 removes 1, 2 and 3, and from 2 removes 2 and 3.
    if (range == BKA_TAB) {
        while (last != book.pages.end() && (last->style & BKA_MAJOR) == 0) {
            ++last;
        }
    }
    const bool topDeleted =
        std::any_of(first, last, [&book](const Page& page) { return page.id == book.topPage; });
    // The handles are copied out first, since the erase below destroys the pages that hold them.
    for (auto page = first; page != last; ++page) {
        windows.push_back(page->window);
    }
    const auto next = book.pages.erase(first, last);
    book.RebuildTabs();
    // The page after the gap comes to the top, else the last one left, else none. The iterator is
    // still good here because RebuildTabs does not change the page list.
    if (topDeleted) {
        book.TurnTo(next != book.pages.end() ? next->id
                    : book.pages.empty()     ? 0
                                             : book.pages.back().id);
    }
    for (const HWND window : windows) {
        WinDestroyWindow(window);  // the page window goes with its page
    }
    return TRUE;
}

ULONG QueryPageId(NotebookWidget& book, ULONG reference, USHORT which, USHORT kind) {
    std::vector<const Page*> candidates;
    for (const Page& page : book.pages) {
        // The reference page stays in the list even when it is not a major one, so that its major
        // neighbours can be found. With the order 1 (major), 2, 3 (major), BKA_NEXT from 2 gives 3
        // and BKA_PREV gives 1.
        if (kind != BKA_MAJOR || (page.style & BKA_MAJOR) != 0 || page.id == reference) {
            candidates.push_back(&page);
        }
    }
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [reference](const Page* page) { return page->id == reference; });
    switch (which) {
        case BKA_FIRST:
            return candidates.empty() ? 0 : candidates.front()->id;
        case BKA_LAST:
            return candidates.empty() ? 0 : candidates.back()->id;
        case BKA_TOP:
            return book.topPage;
        case BKA_NEXT:
            return at == candidates.end() || at + 1 == candidates.end() ? 0 : (*(at + 1))->id;
        case BKA_PREV:
            return at == candidates.end() || at == candidates.begin() ? 0 : (*(at - 1))->id;
        default:
            return 0;
    }
}

// Returns the length of the whole text, whatever the buffer size and even without a BOOKTEXT, so a
// caller can ask for the length first.
MRESULT QueryText(const std::string& text, MPARAM mp2) {
    auto* exchange = static_cast<BOOKTEXT*>(mp2);
    if (exchange != nullptr) {
        CopyText(text, static_cast<LONG>(exchange->textLen), exchange->pString);
    }
    return MRFROMLONG(static_cast<ULONG>(text.size()));
}

void AttachWindow(NotebookWidget& book, Page& page, HWND hwnd) {
    page.window = hwnd;
    if (const WindowPtr window = OwnWindow(hwnd)) {
        window->placedByParent = true;
        if (window->widget->parentWidget() != &book) {
            window->widget->setParent(&book);
        }
    }
    // The size is set before TurnTo can make the window visible. TurnTo is needed even though the
    // top page stays the same, because setParent hides a widget and a window on the top page has
    // to be shown again.
    book.LayOut();
    book.TurnTo(book.topPage);
}

}  // namespace

// The style is read once, here; the widget keeps its own constant copy for the text alignments.
QWidget* CreateNotebook(WindowRecord& window, QWidget* parent) {
    return new NotebookWidget(parent, window.style);
}

MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    NotebookWidget* book = NotebookOf(hwnd);
    if (book == nullptr) {
        return nullptr;
    }
    // Looked up for every message, also where mp1 is no page id, as in BKM_CALCPAGERECT; those
    // cases leave the result unused. Inserting and deleting must not use it afterwards, since they
    // change the list it points into.
    Page* page = book->Find(LONGFROMMP(mp1));
    switch (msg) {
        case WM_SIZE:
            book->LayOut();
            return nullptr;
        case BKM_INSERTPAGE:
            return MRFROMLONG(
                InsertPage(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
        case BKM_DELETEPAGE:
            return MRFROMLONG(DeletePages(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2)));
        case BKM_TURNTOPAGE:
            if (page != nullptr) {
                book->TurnTo(page->id);
            }
            return MRFROMLONG(page != nullptr ? TRUE : FALSE);
        case BKM_QUERYPAGECOUNT:
            return MRFROMLONG(static_cast<ULONG>(book->pages.size()));
        case BKM_QUERYPAGEID:
            return MRFROMLONG(
                QueryPageId(*book, LONGFROMMP(mp1), SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
        case BKM_QUERYPAGEWINDOWHWND:
            return MRFROMLONG(page != nullptr ? static_cast<ULONG>(page->window) : 0);
        case BKM_SETTABTEXT:
        case BKM_SETSTATUSLINETEXT:
            // A null text is refused because a std::string cannot be assigned from a null pointer.
            if (page == nullptr || mp2 == nullptr) {
                return MRFROMLONG(FALSE);
            }
            (msg == BKM_SETTABTEXT ? page->tabText : page->statusText) =
                static_cast<const char*>(mp2);
            // Serves both texts: it makes the tabs anew and, through ShowState, refreshes the
            // status line.
            book->RebuildTabs();
            return MRFROMLONG(TRUE);
        case BKM_QUERYTABTEXT:
        case BKM_QUERYSTATUSLINETEXT:
            return page == nullptr
                       ? MRFROMLONG(0)
                       : QueryText(msg == BKM_QUERYTABTEXT ? page->tabText : page->statusText, mp2);
        case BKM_SETPAGEWINDOWHWND:
            if (page == nullptr) {
                return MRFROMLONG(FALSE);
            }
            AttachWindow(*book, *page, static_cast<HWND>(LONGFROMMP(mp2)));
            return MRFROMLONG(TRUE);
        case BKM_CALCPAGERECT: {
            auto* rect = static_cast<RECTL*>(mp1);
            if (rect == nullptr) {
                return MRFROMLONG(FALSE);
            }
            const RECTL insets = book->PageInsets();
            // The same insets are added or taken off by sign. With insets 4, 34, 90, 4 the window
            // rectangle 0, 0, 400, 300 becomes the page rectangle 4, 34, 310, 296, and FALSE in
            // mp2 turns that back.
            const LONG sign = LONGFROMMP(mp2) != 0 ? 1 : -1;  // TRUE: window to page
            rect->xLeft += sign * insets.xLeft;
            rect->yBottom += sign * insets.yBottom;
            rect->xRight -= sign * insets.xRight;
            rect->yTop -= sign * insets.yTop;
            return MRFROMLONG(TRUE);
        }
        // Both sizes feed PageInsets, so a change moves the page rectangle and the auto-sized
        // windows too. Another kind in mp2 changes no size and still returns TRUE.
        case BKM_SETDIMENSIONS: {
            const QSize size(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            if (SHORT1FROMMP(mp2) == BKA_MAJORTAB) {
                book->majorTab = size;
            } else if (SHORT1FROMMP(mp2) == BKA_PAGEBUTTON) {
                book->pageButton = size;
            }
            book->LayOut();
            return MRFROMLONG(TRUE);
        }
        case BKM_SETNOTEBOOKCOLORS: {
            const ULONG attribute = LONGFROMMP(mp2);
            const auto value = static_cast<LONG>(LONGFROMMP(mp1));
            const bool indexed = attribute % 2 == 1;  // the *INDEX attributes are odd
            const QColor color = indexed ? IndexColor(value) : RgbColor(value);
            // One upper bound takes in each attribute value up to this one, while the major tab
            // attributes are matched exactly.
            const bool pageColor = attribute <= BKA_BACKGROUNDPAGECOLOR;
            const bool majorColor =
                attribute == BKA_BACKGROUNDMAJORCOLORINDEX || attribute == BKA_BACKGROUNDMAJORCOLOR;
            const bool textColor =
                attribute == BKA_FOREGROUNDMAJORCOLORINDEX || attribute == BKA_FOREGROUNDMAJORCOLOR;
            if (!color.isValid() || !(pageColor || majorColor || textColor)) {
                return MRFROMLONG(FALSE);
            }
            book->SetColors(pageColor ? color : QColor(), majorColor ? color : QColor(),
                            textColor ? color : QColor());
            return MRFROMLONG(TRUE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
