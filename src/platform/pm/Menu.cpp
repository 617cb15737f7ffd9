// The action-bar menu over QMenuBar, QMenu and QAction.
#include "platform/pm/Menu.h"

#include <QMenu>
#include <QMenuBar>
#include <map>
#include <mutex>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

// Guards the template table below. WinRegisterMenu writes the table and WinLoadMenu copies an
// entry out of it, both holding this lock.
std::mutex templatesLock;
std::map<ULONG, std::vector<MENUITEM>> templates;

// The live counterpart of a template item. `text` keeps the bytes as given, with the mnemonic
// mark, so a text query does not have to read them back from Qt. `action` is not owned here: it
// belongs to its Qt container, or to the QMenu for an item with a submenu.
struct MenuNode {
    USHORT id = 0;
    USHORT attribute = 0;
    std::string text;
    QAction* action = nullptr;
    std::vector<MenuNode> submenu;
};

class MenuBarWidget : public QMenuBar {
  public:
    using QMenuBar::QMenuBar;
    std::vector<MenuNode> items;
};

// Derives the Qt state from the attribute bits. An item without MIA_CHECKED is also made
// non-checkable, so choosing it does not tick it. Needs `node.action` to be set.
void ShowAttribute(const MenuNode& node) {
    node.action->setEnabled((node.attribute & MIA_DISABLED) == 0);
    node.action->setCheckable((node.attribute & MIA_CHECKED) != 0);
    node.action->setChecked((node.attribute & MIA_CHECKED) != 0);
}

// Builds the actions of `items` into `container` (the bar or a submenu); a chosen item posts
// WM_COMMAND to the menu's owner.
void Build(QWidget* container, const std::vector<MENUITEM>& items, std::vector<MenuNode>& nodes,
           HWND owner) {
    for (const MENUITEM& item : items) {
        MenuNode node{item.id, item.attribute, item.text, nullptr, {}};
        // The separator style is tested first, so it wins even when the item also has a submenu.
        if ((item.style & MIS_SEPARATOR) != 0) {
            node.action = new QAction(container);
            node.action->setSeparator(true);
        } else if ((item.style & MIS_SUBMENU) != 0 || !item.submenu.empty()) {
            // Either the style or a non-empty list makes a submenu. With the style alone, the menu
            // opens empty.
            auto* submenu = new QMenu(MnemonicText(item.text), container);
            node.action = submenu->menuAction();
            Build(submenu, item.submenu, node.submenu, owner);
        } else {
            node.action = new QAction(MnemonicText(item.text), container);
            const USHORT id = item.id;
            // The lambda copies `owner` and `id`, because `node` is a local that is moved away
            // below. With the action as context object, the connection ends when the action is
            // destroyed.
            QObject::connect(node.action, &QAction::triggered, node.action, [owner, id] {
                WinPostMsg(owner, WM_COMMAND, MPFROM2SHORT(id, 0),
                           MPFROM2SHORT(CMDSRC_MENU, FALSE));
            });
        }
        node.action->setData(item.id);  // the help manager finds an item's help by it
        container->addAction(node.action);
        ShowAttribute(node);
        nodes.push_back(std::move(node));
    }
}

// Searches depth first in menu order, a parent before its children, and the first match wins when
// ids repeat. For items 1 (holding 2 and 3) and 4, a search for 3 visits 1, 2, 3. The result
// points into the vectors, so it holds only while they are unchanged.
MenuNode* FindItem(std::vector<MenuNode>& nodes, USHORT id, bool inSubmenus) {
    for (MenuNode& node : nodes) {
        if (node.id == id) {
            return &node;
        }
        if (inSubmenus) {
            if (MenuNode* found = FindItem(node.submenu, id, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

QWidget* CreateMenu(WindowRecord& window, QWidget* parent) {
    auto* bar = new MenuBarWidget(parent);
    // The cast checks nothing: control data must be null, which gives an empty bar, or point to a
    // vector of MENUITEM.
    if (const auto* items = static_cast<const std::vector<MENUITEM>*>(window.controlData)) {
        Build(bar, *items, bar->items, window.owner);
    }
    return bar;
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr window = OwnWindow(hwnd);
    auto* bar = window ? dynamic_cast<MenuBarWidget*>(window->widget) : nullptr;
    if (bar == nullptr) {
        return nullptr;
    }
    const USHORT id = SHORT1FROMMP(mp1);
    switch (msg) {
        case MM_SETITEMATTR: {
            MenuNode* node = FindItem(bar->items, id, SHORT2FROMMP(mp1) != 0);
            if (node == nullptr) {
                return MRFROMLONG(FALSE);
            }
            const USHORT mask = SHORT1FROMMP(mp2);
            // Only bits in the mask change. With attribute 0x2000 and mask and value both 0x4000,
            // the result is 0x6000: the item stays checked and becomes disabled.
            node->attribute = (node->attribute & ~mask) | (SHORT2FROMMP(mp2) & mask);
            ShowAttribute(*node);
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMATTR: {
            const MenuNode* node = FindItem(bar->items, id, SHORT2FROMMP(mp1) != 0);
            // An unknown item answers 0, just like a known item with none of the asked bits set.
            return MRFROMSHORT(node != nullptr ? node->attribute & SHORT1FROMMP(mp2) : 0);
        }
        case MM_QUERYITEMTEXT: {
            const MenuNode* node = FindItem(bar->items, id, true);
            return MRFROMLONG(node != nullptr
                                  ? static_cast<ULONG>(CopyText(node->text, SHORT2FROMMP(mp1),
                                                                static_cast<char*>(mp2)))
                                  : 0);
        }
        case MM_SETITEMTEXT: {
            MenuNode* node = FindItem(bar->items, id, true);
            if (node == nullptr || mp2 == nullptr) {
                return MRFROMLONG(FALSE);
            }
            // The assignment copies the bytes, so the caller's buffer is not needed afterwards.
            node->text = static_cast<const char*>(mp2);
            node->action->setText(MnemonicText(node->text));
            return MRFROMLONG(TRUE);
        }
        case MM_QUERYITEMCOUNT:
            // Counts the top level only, separators included.
            return MRFROMSHORT(static_cast<USHORT>(bar->items.size()));
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm

using namespace pm;

void WinRegisterMenu(ULONG id, std::vector<MENUITEM> items) {
    std::lock_guard lock(templatesLock);
    // Registering an id again replaces its template. Bars already built keep their own nodes and
    // do not change.
    templates[id] = std::move(items);
}

HWND WinLoadMenu(HWND frame, HMODULE /*module*/, ULONG id) {
    std::vector<MENUITEM> items;
    {
        std::lock_guard lock(templatesLock);
        const auto found = templates.find(id);
        if (found == templates.end()) {
            return NULLHANDLE;
        }
        // Copied so that the lock is released before any window is destroyed or created. The copy
        // must outlive WinCreateWindow below, which gets its address.
        items = found->second;
    }
    const WindowPtr frameWindow = OwnWindow(frame);
    if (!frameWindow) {
        return NULLHANDLE;
    }
    // The old bar goes only after the template and the frame were found, so a failure up to here
    // leaves it in place. It goes before the new one is created because both use FID_MENU.
    if (const HWND old = WinWindowFromID(frame, FID_MENU)) {
        WinDestroyWindow(old);
    }
    const HWND menu = WinCreateWindow(frame, WC_MENU, "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP,
                                      FID_MENU, &items);
    if (menu != NULLHANDLE) {
        LayOutFrame(*frameWindow);
    }
    return menu;
}
