#include "ui/ProfilePage.h"

#include <optional>
#include <string>

#include "core/WorkFiles.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/NotebookPages.h"
#include "ui/ProfileTree.h"
#include "ui/ProgramState.h"

namespace {

constexpr ULONG kLabelStyle = WS_VISIBLE | SS_TEXT | SS_AUTOSIZE;
constexpr ULONG kListStyle = WS_VISIBLE | LS_MULTIPLESEL | LS_HORZSCROLL;
constexpr LONG kNaturalSize = -1;

// The lists of applications and keys side by side in the upper half, the value list across the
// lower half; each label stands above its list.
struct ProfilePageLayout {
    WindowBox valueList;
    WindowBox valueLabel;
    WindowBox appList;
    WindowBox keyList;
    WindowBox appLabel;
    WindowBox keyLabel;
};

// Each list ends 2 below its label (7 lower than the labels' places alone would leave it), so
// that no label covers the top of its list.
ProfilePageLayout LayOutProfilePage(LONG width, LONG height) {
    const LONG w = width / 2;
    const LONG h = height / 2;
    return {{10, 10, width - 30, h - 22},
            {10, h - 10, kNaturalSize, kNaturalSize},
            {10, h + 10, w - 20, h - 37},
            {w, h + 10, w - 20, h - 37},
            {10, 2 * h - 25, kNaturalSize, kNaturalSize},
            {w, 2 * h - 25, kNaturalSize, kNaturalSize}};
}

void CreatePage(HWND window) {
    WindowRegistry& windows = Program().windows;
    ProfilePageWindows& page = windows.profileWindows;
    windows.profilePage.pageId =
        InsertNotebookPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE, "USER.INI");
    const RECTL rect = NotebookPageRect();
    const ProfilePageLayout layout =
        LayOutProfilePage(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
    page.valueList = CreatePageChild(window, WC_LISTBOX, "", WS_VISIBLE | LS_HORZSCROLL,
                                     layout.valueList, ID_VALUE_LIST);
    page.valueLabel =
        CreatePageChild(window, WC_STATIC, "Wert :", kLabelStyle, layout.valueLabel, 0);
    windows.profilePage.list =
        CreatePageChild(window, WC_LISTBOX, "", kListStyle, layout.appList, ID_APP_LIST);
    page.keyList = CreatePageChild(window, WC_LISTBOX, "", kListStyle, layout.keyList, ID_KEY_LIST);
    page.appLabel =
        CreatePageChild(window, WC_STATIC, "Anwendung :", kLabelStyle, layout.appLabel, 0);
    page.keyLabel =
        CreatePageChild(window, WC_STATIC, "Schlüssel :", kLabelStyle, layout.keyLabel, 0);
}

void PlaceWindows(LONG width, LONG height) {
    const WindowRegistry& windows = Program().windows;
    const ProfilePageWindows& page = windows.profileWindows;
    const ProfilePageLayout layout = LayOutProfilePage(width, height);
    PlacePageChild(page.valueList, layout.valueList);
    PlacePageChild(page.valueLabel, layout.valueLabel);
    PlacePageChild(windows.profilePage.list, layout.appList);
    PlacePageChild(page.keyList, layout.keyList);
    PlacePageChild(page.appLabel, layout.appLabel);
    PlacePageChild(page.keyLabel, layout.keyLabel);
}

// The whole text of the first selected item; nothing when no item is selected.
std::optional<std::string> FirstSelected(HWND list) {
    const auto index = static_cast<LONG>(
        LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMINDEX(LIT_FIRST), nullptr)));
    if (index < 0) {
        return std::nullopt;
    }
    return WinQueryLboxItemText(list, index);
}

// A new application was selected: its keys, and the value of its first key in file order.
void AppSelected() {
    const WindowRegistry& windows = Program().windows;
    const HWND keyList = windows.profileWindows.keyList;
    const std::optional<std::string> app = FirstSelected(windows.profilePage.list);
    if (!app) {
        WinSendMsg(keyList, LM_DELETEALL, nullptr, nullptr);
        return;
    }
    const ProfileTree tree = LoadProfileTree(windows.anchorBlock, kProfileChangesFile);
    if (const ProfileKey* key = ShowAppKeys(keyList, tree, *app)) {
        ShowProfileValue(windows.profileWindows.valueList, key->value);
    }
}

// A new key was selected: its value, read alone from the file.
void KeySelected() {
    const WindowRegistry& windows = Program().windows;
    const std::optional<std::string> app = FirstSelected(windows.profilePage.list);
    const std::optional<std::string> key = FirstSelected(windows.profileWindows.keyList);
    std::string value;
    if (app && key) {
        value = LoadProfileValue(windows.anchorBlock, kProfileChangesFile, *app, *key);
    }
    ShowProfileValue(windows.profileWindows.valueList, value);
}

}  // namespace

int EnsureProfilePage() {
    return EnsureResultPage(Program().windows.profilePage, "nbIniClass", ProfilePageWndProc,
                            ID_PAGE_PROFILE);
}

int FillProfilePage(HAB anchorBlock, std::string_view fileName) {
    EnsureProfilePage();
    const WindowRegistry& windows = Program().windows;
    const HWND appList = windows.profilePage.list;
    const HWND keyList = windows.profileWindows.keyList;
    for (const HWND list : {appList, keyList, windows.profileWindows.valueList}) {
        WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    }
    const ProfileTree tree = LoadProfileTree(anchorBlock, fileName);
    if (tree.empty()) {
        return 0;
    }
    for (const ProfileApp& app : tree) {
        WinSendMsg(appList, LM_INSERTITEM, MPFROMINDEX(LIT_SORTASCENDING),
                   MPFROMP(app.name.c_str()));
    }
    if (!tree.front().keys.empty()) {
        ShowProfileValue(windows.profileWindows.valueList, tree.front().keys.front().value);
        for (const ProfileKey& key : tree.front().keys) {
            WinSendMsg(keyList, LM_INSERTITEM, MPFROMINDEX(LIT_SORTASCENDING),
                       MPFROMP(key.name.c_str()));
        }
    }
    // Each selection notifies the page at once: the keys of the application that sorts first
    // come in, then the value of the key that sorts first among them.
    WinSendMsg(appList, LM_SELECTITEM, MPFROMINDEX(0), MPFROMSHORT(TRUE));
    WinSendMsg(keyList, LM_SELECTITEM, MPFROMINDEX(0), MPFROMSHORT(TRUE));
    return 1;
}

MRESULT ProfilePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreatePage(window);
            return nullptr;
        case WM_SIZE:  // the page follows the notebook when the window is resized
            PlaceWindows(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
            return nullptr;
        case WM_CONTROL:
            if (SHORT2FROMMP(mp1) == LN_SELECT && SHORT1FROMMP(mp1) == ID_APP_LIST) {
                AppSelected();
                return nullptr;
            }
            if (SHORT2FROMMP(mp1) == LN_SELECT && SHORT1FROMMP(mp1) == ID_KEY_LIST) {
                KeySelected();
                return nullptr;
            }
            return WinDefWindowProc(window, msg, mp1, mp2);
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}
