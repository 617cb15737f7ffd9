// List boxes: items keep the bytes they were given and show them decoded. The items live in a
// model of their own, one byte string each, and the view asks only for the rows it shows, so a
// list of hundreds of thousands of lines fills and scrolls quickly. Indexes are full integers.
#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QInputEvent>
#include <QListView>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

// Private to the window layer: the whole text of an item into the std::string at mp2.
constexpr ULONG LM_QUERYITEMSTRING = 0x01EF;

class ListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return ShownText(items_[static_cast<std::size_t>(index.row())]);
        }
        if (role == Qt::DecorationRole) {
            return KindIcon(handles_[static_cast<std::size_t>(index.row())]);
        }
        if (role == Qt::SizeHintRole && itemSize_.isValid()) {
            return itemSize_;  // every row as wide as the widest, so the view can scroll to it
        }
        return {};
    }

    const std::string& Bytes(int row) const { return items_[static_cast<std::size_t>(row)]; }
    int Count() const { return static_cast<int>(items_.size()); }

    void Insert(int row, std::string bytes) {
        beginInsertRows({}, row, row);
        items_.insert(items_.begin() + row, std::move(bytes));
        handles_.insert(handles_.begin() + row, 0);
        endInsertRows();
        Measure(Bytes(row));
    }
    void Remove(int row) {
        beginRemoveRows({}, row, row);
        items_.erase(items_.begin() + row);
        handles_.erase(handles_.begin() + row);
        endRemoveRows();
    }
    void Clear() {
        beginResetModel();
        items_.clear();
        handles_.clear();
        longestBytes_ = 0;
        itemSize_ = QSize();
        endResetModel();
    }
    void SetText(int row, std::string bytes) {
        items_[static_cast<std::size_t>(row)] = std::move(bytes);
        Measure(Bytes(row));
        emit dataChanged(index(row), index(row));
    }

    ULONG Handle(int row) const { return handles_[static_cast<std::size_t>(row)]; }
    void SetHandle(int row, ULONG handle) {
        handles_[static_cast<std::size_t>(row)] = handle;
        if (!KindIcon(handle).isNull() && !iconRoom_) {
            iconRoom_ = true;  // every row is measured anew with room for the symbol
            longestBytes_ = 0;
            itemSize_ = QSize();
            for (const std::string& item : items_) {
                Measure(item);
            }
        }
        emit dataChanged(index(row), index(row), {Qt::DecorationRole});
    }

    // The font and row height that item widths are measured with.
    void SetMetrics(const QFontMetrics& metrics, int rowHeight) {
        metrics_ = metrics;
        rowHeight_ = rowHeight;
    }

  private:
    // Only an item longer than the longest so far is measured: shaping every text would cost
    // more than filling the list. Two characters more cover a text of equal length but wider
    // letters.
    void Measure(const std::string& bytes) {
        if (!metrics_ || bytes.size() <= longestBytes_) {
            return;
        }
        longestBytes_ = bytes.size();
        const int width = metrics_->horizontalAdvance(ShownText(bytes)) +
                          2 * metrics_->averageCharWidth() + 8 + (iconRoom_ ? rowHeight_ + 4 : 0);
        if (!itemSize_.isValid() || width > itemSize_.width()) {
            itemSize_ = QSize(width, rowHeight_);
            emit dataChanged(index(0), index(0), {Qt::SizeHintRole});
        }
    }

    static QIcon KindIcon(ULONG handle) {
        if (handle != LIH_FOLDER && handle != LIH_FILE) {
            return {};
        }
        // Made once, never destroyed: the style decodes the symbol's image each time it is
        // asked, and a list of 40,000 entries took 40 s to fill.
        static const QIcon* const folder =
            new QIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
        static const QIcon* const file =
            new QIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        return handle == LIH_FOLDER ? *folder : *file;
    }

    std::vector<std::string> items_;
    std::vector<ULONG> handles_;  // one per item
    bool iconRoom_ = false;
    std::size_t longestBytes_ = 0;
    QSize itemSize_;
    std::optional<QFontMetrics> metrics_;
    int rowHeight_ = 0;
};

// PM's multiple selection: a click or the space bar toggles one item. Shift with a click or an
// arrow key selects the range from the last item toggled, as users expect from other lists.
class ListBoxView : public QListView {
  public:
    explicit ListBoxView(QWidget* parent) : QListView(parent), model_(new ListModel(this)) {
        setModel(model_);
        setUniformItemSizes(true);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        model_->SetMetrics(fontMetrics(), fontMetrics().height() + 4);
        setIconSize(QSize(fontMetrics().height(), fontMetrics().height()));  // fits in the row
    }

    ListModel& Items() const { return *model_; }

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        if (selectionMode() == QAbstractItemView::MultiSelection && event != nullptr &&
            (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) &&
            (static_cast<const QInputEvent*>(event)->modifiers() & Qt::ShiftModifier) != 0) {
            return QItemSelectionModel::SelectCurrent;
        }
        return QListView::selectionCommand(index, event);
    }

  private:
    ListModel* model_;  // owned by the view
};

MRESULT LongResult(LONG value) {
    return MRFROMLONG(static_cast<ULONG>(value));
}

// Index arguments are LONGs; a LIT_* code may also come in its 16-bit form (0xFFFF for LIT_END),
// which is read as the code whenever the list has no item of that index.
LONG IndexArgument(MPARAM mp, LONG count) {
    const auto value = static_cast<LONG>(LONGFROMMP(mp));
    if (value >= 0xFFFC && value <= 0xFFFF && value >= count) {
        return static_cast<SHORT>(value);
    }
    return value;
}

// Collation of the sorted inserts: the shown texts ignoring case, then the bytes.
int Compare(const QString& shownA, const std::string& bytesA, const std::string& bytesB) {
    const int order = shownA.compare(ShownText(bytesB), Qt::CaseInsensitive);
    return order != 0 ? order : bytesA.compare(bytesB);
}

// The first row the new item sorts before; equal items stay in front of it.
int SortedPosition(const ListModel& items, const std::string& bytes, bool descending) {
    const QString shown = ShownText(bytes);
    int low = 0;
    int high = items.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int order = Compare(shown, bytes, items.Bytes(middle));
        if (descending ? order > 0 : order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

void NotifyOwner(HWND hwnd, USHORT code) {
    const WindowPtr window = FindWindow(hwnd);
    if (window && window->owner != NULLHANDLE) {
        BusyScope busy(*window);
        WinSendMsg(window->owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(window->id), code),
                   MPFROMLONG(static_cast<ULONG>(hwnd)));
    }
}

MRESULT InsertItem(ListBoxView& list, LONG index, const char* text) {
    if (text == nullptr) {
        return LongResult(LIT_ERROR);
    }
    ListModel& items = list.Items();
    std::string bytes(text);
    LONG row = index;
    if (index == LIT_END || index >= items.Count()) {
        row = items.Count();
    } else if (index == LIT_SORTASCENDING || index == LIT_SORTDESCENDING) {
        row = SortedPosition(items, bytes, index == LIT_SORTDESCENDING);
    } else if (index < 0) {
        return LongResult(LIT_ERROR);
    }
    const QSignalBlocker quiet(list.selectionModel());
    items.Insert(static_cast<int>(row), std::move(bytes));
    return LongResult(row);
}

MRESULT SelectItem(HWND hwnd, ListBoxView& list, LONG index, bool select) {
    QItemSelectionModel& selection = *list.selectionModel();
    const ListModel& items = list.Items();
    bool changed = false;
    {
        const QSignalBlocker quiet(&selection);
        if (index == LIT_NONE) {
            if (select) {
                return MRFROMLONG(FALSE);
            }
            changed = selection.hasSelection();
            selection.clearSelection();
        } else if (index < 0 || index >= items.Count()) {
            return MRFROMLONG(FALSE);
        } else {
            const QModelIndex item = items.index(static_cast<int>(index));
            const bool single = list.selectionMode() == QAbstractItemView::SingleSelection;
            changed = selection.isSelected(item) != select;
            if (select) {
                selection.select(item, single ? QItemSelectionModel::ClearAndSelect
                                              : QItemSelectionModel::Select);
                selection.setCurrentIndex(item, QItemSelectionModel::NoUpdate);
            } else {
                selection.select(item, QItemSelectionModel::Deselect);
            }
        }
    }
    list.viewport()->update();
    if (changed) {
        NotifyOwner(hwnd, LN_SELECT);
    }
    return MRFROMLONG(TRUE);
}

// The first selected row after `index`, or LIT_NONE; the selection is a list of row ranges.
LONG NextSelected(const ListBoxView& list, LONG index) {
    LONG found = LIT_NONE;
    const LONG from = std::max<LONG>(index + 1, 0);
    for (const QItemSelectionRange& range : list.selectionModel()->selection()) {
        const LONG candidate = std::max<LONG>(range.top(), from);
        if (candidate <= range.bottom() && (found == LIT_NONE || candidate < found)) {
            found = candidate;
        }
    }
    return found;
}

}  // namespace

QWidget* CreateListBox(WindowRecord& window, QWidget* parent) {
    auto* list = new ListBoxView(parent);
    list->setSelectionMode((window.style & LS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                           : (window.style & LS_EXTENDEDSEL) != 0
                               ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(
        (window.style & LS_HORZSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [list] {
        if (const WindowPtr record = WindowOfWidget(list)) {
            NotifyOwner(record->hwnd, LN_SELECT);
        }
    });
    QObject::connect(list, &QListView::activated, list, [list] {
        if (const WindowPtr record = WindowOfWidget(list)) {
            NotifyOwner(record->hwnd, LN_ENTER);
        }
    });
    return list;
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return nullptr;
    }
    auto& list = *static_cast<ListBoxView*>(window->widget);
    ListModel& items = list.Items();
    const LONG index = IndexArgument(mp1, items.Count());
    const bool validIndex = index >= 0 && index < items.Count();
    switch (msg) {
        case LM_QUERYITEMCOUNT:
            return LongResult(items.Count());
        case LM_INSERTITEM:
            return InsertItem(list, index, static_cast<const char*>(mp2));
        case LM_DELETEITEM:
            if (validIndex) {
                const QSignalBlocker quiet(list.selectionModel());
                items.Remove(static_cast<int>(index));
            }
            return LongResult(items.Count());
        case LM_DELETEALL: {
            const QSignalBlocker quiet(list.selectionModel());
            items.Clear();
            return MRFROMLONG(TRUE);
        }
        case LM_SELECTITEM:
            return SelectItem(hwnd, list, index, SHORT1FROMMP(mp2) != 0);
        case LM_QUERYSELECTION:
            return LongResult(NextSelected(list, index));
        case LM_QUERYITEMTEXTLENGTH:
            return LongResult(validIndex ? static_cast<LONG>(items.Bytes(index).size())
                                         : LIT_ERROR);
        case LM_QUERYITEMTEXT: {
            // PM packs the index and the buffer size into mp1 as two 16-bit words.
            const LONG row = static_cast<SHORT>(SHORT1FROMMP(mp1));
            return MRFROMLONG(row >= 0 && row < items.Count()
                                  ? static_cast<ULONG>(CopyText(items.Bytes(row), SHORT2FROMMP(mp1),
                                                                static_cast<char*>(mp2)))
                                  : 0);
        }
        case LM_QUERYITEMSTRING:
            *static_cast<std::string*>(mp2) = validIndex ? items.Bytes(index) : "";
            return MRFROMLONG(validIndex ? TRUE : FALSE);
        case LM_SETITEMTEXT:
            if (!validIndex || mp2 == nullptr) {
                return MRFROMLONG(FALSE);
            }
            items.SetText(static_cast<int>(index), static_cast<const char*>(mp2));
            return MRFROMLONG(TRUE);
        case LM_SETITEMHANDLE:
            if (validIndex) {
                items.SetHandle(static_cast<int>(index), LONGFROMMP(mp2));
            }
            return MRFROMLONG(validIndex ? TRUE : FALSE);
        case LM_QUERYITEMHANDLE:
            return MRFROMLONG(validIndex ? items.Handle(static_cast<int>(index)) : 0);
        case LM_SETTOPINDEX:
            if (validIndex) {
                list.scrollTo(items.index(static_cast<int>(index)),
                              QAbstractItemView::PositionAtTop);
            }
            return MRFROMLONG(validIndex ? TRUE : FALSE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm

std::string WinQueryLboxItemText(HWND listBox, LONG index) {
    std::string text;
    WinSendMsg(listBox, pm::LM_QUERYITEMSTRING, MPFROMLONG(static_cast<ULONG>(index)), &text);
    return text;
}
