// The help manager: help instances showing library panels in a Qt text browser.
#include "platform/pm/Help.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <map>
#include <mutex>

#include "platform/dos/Paths.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/HelpLibrary.h"
#include "platform/pm/detail/MessageQueue.h"
#include "platform/pm/detail/Placement.h"
#include "platform/pm/detail/Widgets.h"

using namespace pm;

namespace {

// Guards the three registries below. Readers copy what they need and release the lock before files
// are read or windows shown.
std::mutex tablesLock;
std::map<ULONG, std::vector<HELPTABLE>> helpTables;
std::map<ULONG, std::vector<HELPSUBTABLE>> helpSubTables;
std::string helpPath;

constexpr const char* kUsingHelp =
    "<h2>Verwenden der Hilfefunktion</h2>"
    "<p>Die Hilfe zeigt zu jedem Menüpunkt und Fenster eine Erklärung. Drücken Sie F1, um die "
    "Hilfe zum gerade gewählten Menüpunkt oder Fenster zu sehen.</p>"
    "<p>Unterstrichene Begriffe führen zu weiteren Hilfeseiten. Der Hilfeindex listet alle "
    "Seiten nach ihrem Titel; der Inhalt zeigt sie in der Reihenfolge des Hilfetextes.</p>";

// Looks up in two steps: the table's entry for the window id, then the subtable that entry names.
// No value means that the table or the window is unknown. An empty vector means that the window is
// known but its subtable is not registered, so the caller can still show the extended panel.
// extendedPanel is written only when the window's entry is found.
std::optional<std::vector<HELPSUBTABLE>> SubTableFor(ULONG tableId, USHORT windowId,
                                                     USHORT* extendedPanel) {
    std::lock_guard lock(tablesLock);
    const auto table = helpTables.find(tableId);
    if (table == helpTables.end()) {
        return std::nullopt;
    }
    for (const HELPTABLE& item : table->second) {
        if (item.idAppWindow == windowId) {
            *extendedPanel = item.idExtPanel;
            const auto sub = helpSubTables.find(item.idSubTable);
            return sub == helpSubTables.end() ? std::vector<HELPSUBTABLE>() : sub->second;
        }
    }
    return std::nullopt;
}

// The widget behind a help instance. It keeps its own panels, so the library is not read again,
// and every page it displays goes through Show. While tied to a frame it also serves as an event
// filter on the application, which is how F1 pressed elsewhere reaches it.
class HelpWindow : public QWidget {
  public:
    HelpWindow(std::vector<HelpPanel> panels, ULONG tableId, const QString& title)
        : panels_(std::move(panels)), tableId_(tableId) {
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        browser_ = new QTextBrowser(this);
        // Keeps the browser from navigating by itself. A click then arrives as anchorClicked, and
        // a link that PanelLink does not accept does nothing.
        browser_->setOpenLinks(false);
        layout->addWidget(browser_);
        connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const std::optional<USHORT> id = PanelLink(link);
            if (id) {
                ShowPanel(*id);
            }
        });
        resize(520, 420);
    }

    // Set by WinAssociateHelpInstance. It is kept as a handle and looked up at each use, with the
    // result tested, so no pointer to the frame's record outlives the call.
    HWND frame = NULLHANDLE;

    ULONG ShowPanel(USHORT id) {
        const HelpPanel* panel = Find(id);
        if (panel == nullptr) {
            return HMERR_PANEL_NOT_FOUND;
        }
        // The panel's HTML is appended after arg() has run, so a sequence such as %1 in its text
        // is left alone.
        Show(QStringLiteral("<h2>%1</h2>").arg(QString::fromStdString(panel->title)) +
             QString::fromStdString(panel->html));
        return 0;
    }

    ULONG ShowNamedPanel(const char* name) {
        for (const HelpPanel& panel : panels_) {
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined. Names need not be unique: the first match in library order wins, and an
            // empty name matches the first panel without one.
            if (name != nullptr && panel.name == name) {
                return ShowPanel(panel.id);
            }
        }
        return HMERR_PANEL_NOT_FOUND;
    }

    void ShowUsingHelp() { Show(QString::fromUtf8(kUsingHelp)); }

    // Every panel as a link: sorted by title for the index, in library order for the contents.
    void ShowList(bool sorted) {
        std::vector<const HelpPanel*> listed;
        for (const HelpPanel& panel : panels_) {
            listed.push_back(&panel);
        }
        if (sorted) {
            // A stable sort keeps titles that differ in case alone in library order.
            std::stable_sort(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
                return QString::fromStdString(a->title).compare(QString::fromStdString(b->title),
                                                                Qt::CaseInsensitive) < 0;
            });
        }
        QString html = sorted ? QStringLiteral("<h2>Hilfeindex</h2><ul>")
                              : QStringLiteral("<h2>Inhalt</h2><ul>");
        for (const HelpPanel* panel : listed) {
            // Writes the link form that PanelLink reads back: panel 10001 becomes "#10001", and a
            // click on it ends in ShowPanel.
            html += QStringLiteral("<li><a href=\"#%1\">%2</a></li>")
                        .arg(panel->id)
                        .arg(QString::fromStdString(panel->title));
        }
        Show(html + QStringLiteral("</ul>"));
    }

    // Help for the open menu's item (F1 while a menu is open), else the frame's extended help.
    ULONG ShowContextHelp(std::optional<USHORT> itemId) {
        const WindowPtr frameWindow = FindWindow(frame);
        USHORT extended = 0;
        const auto subTable =
            frameWindow ? SubTableFor(tableId_, static_cast<USHORT>(frameWindow->id), &extended)
                        : std::nullopt;
        if (!subTable) {
            return HMERR_HELPITEM_NOT_FOUND;
        }
        // An item without an entry falls through to the extended panel. An item whose entry names
        // a panel the library lacks does not: it returns HMERR_PANEL_NOT_FOUND.
        for (const HELPSUBTABLE& item : *subTable) {
            if (itemId && item.idItem == *itemId) {
                return ShowPanel(item.idPanel);
            }
        }
        return extended != 0 ? ShowPanel(extended) : HMERR_HELPITEM_NOT_FOUND;
    }

  protected:
    // Esc closes the help window, as in a help viewer.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            hide();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested before the cast, since only key events are QKeyEvent objects.
        // Returning false lets the event go on to its receiver.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 || frame == NULLHANDLE) {
            return false;
        }
        const WindowPtr frameWindow = FindWindow(frame);
        // An open menu is a popup window of its own, so the comparison with the frame further down
        // would not match it. The menu's item is therefore tried first, its id taken from the
        // action's data.
        const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr && menu->activeAction() != nullptr) {
            ShowContextHelp(static_cast<USHORT>(menu->activeAction()->data().toUInt()));
            return true;
        }
        const auto* target = qobject_cast<QWidget*>(watched);
        // F1 counts for the frame when the receiver's top-level window is the frame's widget. In
        // other windows, this help window included, the key passes on. A receiver that is not a
        // widget gives null in the cast and passes on too.
        if (frameWindow && target != nullptr && target->window() == frameWindow->widget) {
            ShowContextHelp(std::nullopt);
            return true;
        }
        return false;
    }

  private:
    // The result points into panels_, which does not change after construction, so it stays valid
    // as long as the window does.
    const HelpPanel* Find(USHORT id) const {
        for (const HelpPanel& panel : panels_) {
            if (panel.id == id) {
                return &panel;
            }
        }
        return nullptr;
    }

    static std::optional<USHORT> PanelLink(const QUrl& link) {
        bool number = false;
        // A fragment such as "intro" fails the conversion. The range test precedes the cast
        // because 70000 would otherwise wrap to panel 4464.
        const uint id = link.fragment().toUInt(&number);
        return number && id > 0 && id <= 0xFFFF ? std::optional(static_cast<USHORT>(id))
                                                : std::nullopt;
    }

    void Show(const QString& html) {
        browser_->setHtml(html);
        // Placed only when hidden, so a window the user has moved stays put while links are
        // followed. After Esc or a dismissal it is placed anew.
        if (!isVisible()) {
            PlaceBesideFrame();
        }
        show();
        raise();
    }

    // Beside the associated frame, else in the middle of the screen.
    void PlaceBesideFrame() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        const WindowPtr frameWindow = FindWindow(frame);
        if (frameWindow && frameWindow->widget != nullptr) {
            const QRect owner = frameWindow->widget->window()->frameGeometry();
            move(PlaceBeside(owner, size(), area, 3 * fontMetrics().height()).topLeft());
        } else {
            QRect placed(QPoint(0, 0), size());
            placed.moveCenter(area.center());
            move(placed.topLeft());
        }
    }

    std::vector<HelpPanel> panels_;
    const ULONG tableId_;
    QTextBrowser* browser_ = nullptr;
};

HelpWindow* HelpOf(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    // The cast doubles as the check that the handle is a help instance: a window with another kind
    // of widget gives null, and callers refuse it.
    return window ? dynamic_cast<HelpWindow*>(window->widget) : nullptr;
}

MRESULT HelpProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HelpWindow* help = HelpOf(hwnd);
    if (help == nullptr) {
        return MRFROMLONG(HMERR_INVALID_LIB_FILE);
    }
    switch (msg) {
        case HM_DISPLAY_HELP:
            // mp2 decides how mp1 is read, so it is tested first: with HM_PANELNAME, mp1 is a
            // pointer and its low word is no panel id.
            if (SHORT1FROMMP(mp2) == HM_PANELNAME) {
                return MRFROMLONG(help->ShowNamedPanel(static_cast<const char*>(mp1)));
            }
            // Id 0 is free for the built-in page because the library parser refuses a panel with
            // that id.
            if (SHORT1FROMMP(mp1) == 0) {
                help->ShowUsingHelp();
                return nullptr;
            }
            return MRFROMLONG(help->ShowPanel(SHORT1FROMMP(mp1)));
        case HM_EXT_HELP:
            return MRFROMLONG(help->ShowContextHelp(std::nullopt));
        case HM_HELP_INDEX:
        case HM_HELP_CONTENTS:
            help->ShowList(msg == HM_HELP_INDEX);
            return nullptr;
        case HM_DISMISS_WINDOW:
            help->hide();
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// The library's bytes: the name as given, else in each directory of the help path.
std::optional<QByteArray> ReadLibrary(const std::string& name, ULONG* error) {
    std::vector<std::string> candidates{name};
    std::string directories;
    {
        // The path is copied so that the file accesses below run without the lock.
        std::lock_guard lock(tablesLock);
        directories = helpPath;
    }
    // Empty entries are skipped. For "C:\HELP;;D:\DOC" the ends are 7, 8 and 15: the first and
    // last give a directory, the middle one nothing. At the last entry find() returns npos, which
    // min() turns into the string's size, so start becomes 16 and the loop ends.
    for (size_t start = 0; start < directories.size();) {
        const size_t end = std::min(directories.find(';', start), directories.size());
        if (end > start) {
            candidates.push_back(directories.substr(start, end - start) + "\\" + name);
        }
        start = end + 1;
    }
    *error = HMERR_OPEN_LIB_FILE;
    for (const std::string& candidate : candidates) {
        std::string host;
        // An empty name skips every candidate and leaves HMERR_OPEN_LIB_FILE as the result. Joined
        // to a directory it would name the directory itself.
        if (name.empty() || ResolvePath(candidate, host) != NO_ERROR) {
            continue;
        }
        QFile file(QString::fromStdString(host));
        if (!file.exists()) {
            continue;
        }
        // A file that exists but cannot be opened ends the search with its own code, so a library
        // of the same name further along the path does not hide the failure.
        if (!file.open(QIODevice::ReadOnly)) {
            *error = HMERR_READ_LIB_FILE;
            return std::nullopt;
        }
        return file.readAll();
    }
    return std::nullopt;
}

}  // namespace

// Registering an id again replaces its table. Instances keep the id and look it up for each
// request, so existing ones use the new table as well.
void WinRegisterHelpTable(ULONG id, std::vector<HELPTABLE> table) {
    std::lock_guard lock(tablesLock);
    helpTables[id] = std::move(table);
}

void WinRegisterHelpSubTable(ULONG id, std::vector<HELPSUBTABLE> subTable) {
    std::lock_guard lock(tablesLock);
    helpSubTables[id] = std::move(subTable);
}

// Takes effect for instances created afterwards, since a library is read just once, at creation.
void WinSetHelpPath(std::string_view directories) {
    std::lock_guard lock(tablesLock);
    helpPath = std::string(directories);
}

HWND WinCreateHelpInstance(HAB /*hab*/, HELPINIT* helpInit) {
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    // These failures leave ulReturnCode as the caller set it, unlike the later ones.
    if (helpInit == nullptr || !queue || !OnGuiThread()) {
        return NULLHANDLE;
    }
    // Undoes PMHELPTABLEFROMID: 0xFFFF0005 becomes table 5. A value without that high word is used
    // as it is.
    const ULONG tableId = (helpInit->phtHelpTable >> 16) == 0xFFFF ? helpInit->phtHelpTable & 0xFFFF
                                                                   : helpInit->phtHelpTable;
    // With 0 no table is required; panels can still be shown by id or name. A named table is
    // checked before the library is read.
    if (helpInit->phtHelpTable != 0) {
        std::lock_guard lock(tablesLock);
        if (helpTables.find(tableId) == helpTables.end()) {
            helpInit->ulReturnCode = HMERR_HELPTABLE_UNDEFINE;
            return NULLHANDLE;
        }
    }
    ULONG error = 0;
    const std::optional<QByteArray> library = ReadLibrary(helpInit->pszHelpLibraryName, &error);
    const auto panels = library ? ParseHelpLibrary(std::string_view(
                                      library->constData(), static_cast<size_t>(library->size())))
                                : std::nullopt;
    if (!panels) {
        // Tells a library that was read but rejected by the parser from one that ReadLibrary could
        // not deliver.
        helpInit->ulReturnCode = library ? HMERR_INVALID_LIB_FILE : error;
        return NULLHANDLE;
    }
    auto instance = std::make_shared<WindowRecord>();
    instance->parent = HWND_DESKTOP;
    instance->className = "#HELP";
    instance->hab = queue->AnchorBlock();
    instance->queue = queue;
    instance->proc = HelpProc;
    // Deleted when its window is destroyed, as every widget of a window record.
    instance->widget = new HelpWindow(*panels, tableId, ShownText(helpInit->pszHelpWindowTitle));
    // The record has its queue, procedure and widget before it is entered, and the widget can be
    // tagged only once the handle exists.
    const HWND hwnd = EnterWindow(instance, HWND_TOP);
    TagWidget(instance->widget, hwnd);
    instance->created = true;
    helpInit->ulReturnCode = 0;
    return hwnd;
}

BOOL WinDestroyHelpInstance(HWND helpInstance) {
    return HelpOf(helpInstance) != nullptr ? WinDestroyWindow(helpInstance) : FALSE;
}

BOOL WinAssociateHelpInstance(HWND helpInstance, HWND frame) {
    HelpWindow* help = HelpOf(helpInstance);
    if (help == nullptr || (frame != NULLHANDLE && !FindWindow(frame))) {
        return FALSE;
    }
    help->frame = frame;
    // An instance serves one frame at a time. Removing the filter first covers both untying and a
    // change of frame, and Qt ignores the removal when none is installed.
    QCoreApplication::instance()->removeEventFilter(help);
    if (frame != NULLHANDLE) {
        QCoreApplication::instance()->installEventFilter(help);
    }
    return TRUE;
}
