// List boxes: items keep the bytes they were given and show them decoded.
#include <QListWidget>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

constexpr int kBytesRole = Qt::UserRole;
constexpr int kMaxItems = 32767;
// Private to the window layer: the whole text of an item into the std::string at mp2.
constexpr ULONG LM_QUERYITEMSTRING = 0x01EF;

MRESULT ShortResult(LONG value) {
    return MRFROMLONG(static_cast<ULONG>(value));
}
LONG IndexArgument(MPARAM mp) {
    return static_cast<SHORT>(SHORT1FROMMP(mp));
}

std::string ItemBytes(const QListWidgetItem& item) {
    return item.data(kBytesRole).toByteArray().toStdString();
}

// Collation of the sorted inserts: the shown texts ignoring case, then the bytes.
int Compare(const QString& shownA, const std::string& bytesA, const QListWidgetItem& b) {
    const int order = shownA.compare(b.text(), Qt::CaseInsensitive);
    return order != 0 ? order : bytesA.compare(ItemBytes(b));
}

// The first row the new item sorts before; equal items stay in front of it.
int SortedPosition(const QListWidget& list, const QString& shown, const std::string& bytes,
                   bool descending) {
    int low = 0;
    int high = list.count();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int order = Compare(shown, bytes, *list.item(middle));
        if (descending ? order > 0 : order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

void NotifySelect(HWND hwnd) {
    const WindowPtr window = FindWindow(hwnd);
    if (window && window->owner != NULLHANDLE) {
        BusyScope busy(*window);
        WinSendMsg(window->owner, WM_CONTROL,
                   MPFROM2SHORT(static_cast<USHORT>(window->id), LN_SELECT),
                   MPFROMLONG(static_cast<ULONG>(hwnd)));
    }
}

QList<int> SelectedRows(const QListWidget& list) {
    QList<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

MRESULT InsertItem(QListWidget& list, LONG index, const char* text) {
    if (text == nullptr || list.count() >= kMaxItems) {
        return ShortResult(text == nullptr ? LIT_ERROR : LIT_MEMERROR);
    }
    const std::string bytes(text);
    const QString shown = ShownText(bytes);
    int row = index;
    if (index == LIT_END || index >= list.count()) {
        row = list.count();
    } else if (index == LIT_SORTASCENDING || index == LIT_SORTDESCENDING) {
        row = SortedPosition(list, shown, bytes, index == LIT_SORTDESCENDING);
    } else if (index < 0) {
        return ShortResult(LIT_ERROR);
    }
    auto item = std::make_unique<QListWidgetItem>(shown);
    item->setData(kBytesRole, QByteArray::fromStdString(bytes));
    const QSignalBlocker quiet(&list);
    list.insertItem(row, item.release());  // the list owns its items
    return ShortResult(row);
}

MRESULT SelectItem(HWND hwnd, QListWidget& list, LONG index, bool select) {
    const QList<int> before = SelectedRows(list);
    {
        const QSignalBlocker quiet(&list);
        if (index == LIT_NONE) {
            if (select) {
                return MRFROMLONG(FALSE);
            }
            list.clearSelection();
        } else if (index < 0 || index >= list.count()) {
            return MRFROMLONG(FALSE);
        } else {
            if (select && list.selectionMode() == QAbstractItemView::SingleSelection) {
                list.clearSelection();
            }
            list.item(index)->setSelected(select);
            if (select) {
                list.setCurrentRow(index, QItemSelectionModel::NoUpdate);
            }
        }
    }
    if (SelectedRows(list) != before) {
        NotifySelect(hwnd);
    }
    return MRFROMLONG(TRUE);
}

}  // namespace

QWidget* CreateListBox(WindowRecord& window, QWidget* parent) {
    auto list = std::make_unique<QListWidget>(parent);
    list->setSelectionMode((window.style & LS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                           : (window.style & LS_EXTENDEDSEL) != 0
                               ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(
        (window.style & LS_HORZSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QListWidget* raw = list.get();
    QObject::connect(raw, &QListWidget::itemSelectionChanged, raw, [raw] {
        if (const WindowPtr record = WindowOfWidget(raw)) {
            NotifySelect(record->hwnd);
        }
    });
    QObject::connect(raw, &QListWidget::itemActivated, raw, [raw] {
        const WindowPtr record = WindowOfWidget(raw);
        if (record && record->owner != NULLHANDLE) {
            BusyScope busy(*record);
            WinSendMsg(record->owner, WM_CONTROL,
                       MPFROM2SHORT(static_cast<USHORT>(record->id), LN_ENTER),
                       MPFROMLONG(static_cast<ULONG>(record->hwnd)));
        }
    });
    return list.release();
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return nullptr;
    }
    auto& list = *static_cast<QListWidget*>(window->widget);
    const LONG index = IndexArgument(mp1);
    const bool validIndex = index >= 0 && index < list.count();
    switch (msg) {
        case LM_QUERYITEMCOUNT:
            return ShortResult(list.count());
        case LM_INSERTITEM:
            return InsertItem(list, index, static_cast<const char*>(mp2));
        case LM_DELETEITEM:
            if (validIndex) {
                const QSignalBlocker quiet(&list);
                std::unique_ptr<QListWidgetItem>(list.takeItem(index)).reset();
            }
            return ShortResult(list.count());
        case LM_DELETEALL: {
            const QSignalBlocker quiet(&list);
            list.clear();
            return MRFROMLONG(TRUE);
        }
        case LM_SELECTITEM:
            return SelectItem(hwnd, list, index, SHORT1FROMMP(mp2) != 0);
        case LM_QUERYSELECTION:
            for (int row = std::max<LONG>(index + 1, 0); row < list.count(); ++row) {
                if (list.item(row)->isSelected()) {
                    return ShortResult(row);
                }
            }
            return ShortResult(LIT_NONE);
        case LM_QUERYITEMTEXTLENGTH:
            return ShortResult(validIndex ? static_cast<LONG>(ItemBytes(*list.item(index)).size())
                                          : LIT_ERROR);
        case LM_QUERYITEMTEXT:
            return MRFROMLONG(validIndex ? static_cast<ULONG>(CopyText(ItemBytes(*list.item(index)),
                                                                       SHORT2FROMMP(mp1),
                                                                       static_cast<char*>(mp2)))
                                         : 0);
        case LM_QUERYITEMSTRING:
            *static_cast<std::string*>(mp2) = validIndex ? ItemBytes(*list.item(index)) : "";
            return MRFROMLONG(validIndex ? TRUE : FALSE);
        case LM_SETITEMTEXT:
            if (!validIndex || mp2 == nullptr) {
                return MRFROMLONG(FALSE);
            }
            list.item(index)->setText(ShownText(static_cast<const char*>(mp2)));
            list.item(index)->setData(kBytesRole, QByteArray(static_cast<const char*>(mp2)));
            return MRFROMLONG(TRUE);
        case LM_SETTOPINDEX:
            if (validIndex) {
                list.scrollToItem(list.item(index), QAbstractItemView::PositionAtTop);
            }
            return MRFROMLONG(validIndex ? TRUE : FALSE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm

std::string WinQueryLboxItemText(HWND listBox, SHORT index) {
    std::string text;
    WinSendMsg(listBox, pm::LM_QUERYITEMSTRING, MPFROMSHORT(static_cast<USHORT>(index)), &text);
    return text;
}
