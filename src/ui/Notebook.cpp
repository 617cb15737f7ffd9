/*
 * Builds the notebook and lays out its main page. CreateNotebook reads the font metrics, registers
 * the page classes, makes the notebook and then the page windows; each page window inserts itself
 * into the notebook while its WM_CREATE runs. The main page's layout is a pure calculation from
 * page size and font, used once for creation and again for each WM_SIZE, so both give the same
 * places. Messages that the main page does not handle itself end in ClientWndProc.
 */
#include "ui/Notebook.h"

#include <utility>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/MainWindow.h"
#include "ui/OptionsPages.h"
#include "ui/ProgramState.h"

namespace {

constexpr ULONG kNotebookStyle = 5137;  // back pages bottom right, major tabs right, spiral

// Runs within WM_CREATE, so the notebook's handle must already be in the registry. The layout
// starts from whatever size the window has at this moment; PlaceMainPage corrects it when the
// notebook sizes the page.
void CreateMainPage(HWND window) {
    WindowRegistry& windows = Program().windows;
    windows.mainPageId = InsertNotebookPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE, "Hauptseite");

    RECTL rect;
    WinQueryWindowRect(window, &rect);
    const FONTMETRICS& metrics = Program().fontMetrics;
    const MainPageLayout layout =
        LayOutMainPage(rect.xRight, rect.yTop, metrics.lEmHeight, metrics.lEmInc);
    constexpr ULONG kButtonStyle = WS_VISIBLE | WS_SYNCPAINT | BS_PUSHBUTTON;
    CreatePageChild(window, WC_STATIC, "Status", WS_VISIBLE | SS_GROUPBOX, layout.statusGroup,
                    ID_STATUS_GROUP);
    windows.statusLine1 = CreatePageChild(window, WC_STATIC, "", WS_VISIBLE | SS_TEXT,
                                          layout.statusLine1, ID_STATUS_LINE1);
    windows.statusLine2 = CreatePageChild(window, WC_STATIC, "", WS_VISIBLE | SS_TEXT,
                                          layout.statusLine2, ID_STATUS_LINE2);
    CreatePageChild(window, WC_STATIC, "", WS_VISIBLE | SS_FGNDFRAME, layout.buttonFrame,
                    ID_BUTTON_FRAME);
    windows.deleteButton = CreatePageChild(window, WC_BUTTON, "Programm löschen", kButtonStyle,
                                           layout.deleteButton, IDB_DELETE_PROGRAM);
    windows.findButton = CreatePageChild(window, WC_BUTTON, "Veränderungen suchen", kButtonStyle,
                                         layout.findButton, IDB_FIND_CHANGES);
    windows.saveButton = CreatePageChild(window, WC_BUTTON, "System sichern", kButtonStyle,
                                         layout.saveButton, IDB_SAVE_SYSTEM);
}

// The page follows the notebook: every window keeps its place relative to the page's top.
void PlaceMainPage(HWND window, LONG width, LONG height) {
    const FONTMETRICS& metrics = Program().fontMetrics;
    const MainPageLayout layout = LayOutMainPage(width, height, metrics.lEmHeight, metrics.lEmInc);
    // The windows are looked up by id because the handles of the group box and the button frame
    // are not kept. A window added to CreateMainPage needs an entry here too, or it stays where it
    // was when the page changes its size.
    const std::pair<ULONG, WindowBox> places[] = {
        {ID_STATUS_GROUP, layout.statusGroup},     {ID_STATUS_LINE1, layout.statusLine1},
        {ID_STATUS_LINE2, layout.statusLine2},     {ID_BUTTON_FRAME, layout.buttonFrame},
        {IDB_DELETE_PROGRAM, layout.deleteButton}, {IDB_FIND_CHANGES, layout.findButton},
        {IDB_SAVE_SYSTEM, layout.saveButton}};
    for (const auto& [id, box] : places) {
        PlacePageChild(WinWindowFromID(window, id), box);
    }
}

}  // namespace

// With an average character width of 8 and an em height of 16, a tab is 14 * 8 + 30 = 142 wide and
// 32 high.
TabSize MajorTabSize(const FONTMETRICS& metrics) {
    return {static_cast<USHORT>(14 * metrics.lAveCharWidth + 30),
            static_cast<USHORT>(2 * metrics.lEmHeight)};
}

// PM counts y upwards from the bottom edge. For a page 400 high with em and inc 16, the status
// group starts at 400 - 64 - 40 = 296. The button frame is 400 - 64 - 60 = 276 high and ends at
// 286, which leaves a gap of 10. Each button is (276 - 40) / 3 = 78 high, so they start at 20, 108
// and 196; the remainder of the division adds to the space above the top one.
MainPageLayout LayOutMainPage(LONG width, LONG height, LONG em, LONG inc) {
    const LONG frameHeight = height - 4 * em - 60;
    const LONG buttonHeight = (frameHeight - 40) / 3;
    const LONG buttonWidth = 21 * inc;
    MainPageLayout layout;
    layout.statusGroup = {10, height - 4 * em - 40, width - 30, 4 * em + 30};
    layout.statusLine1 = {20, height - 2 * em - 25, width - 50, 2 * em};
    layout.statusLine2 = {20, height - 4 * em - 30, width - 50, 2 * em};
    layout.buttonFrame = {10, 10, buttonWidth + 20, frameHeight};
    layout.deleteButton = {20, 20, buttonWidth, buttonHeight};
    layout.findButton = {20, 20 + buttonHeight + 10, buttonWidth, buttonHeight};
    layout.saveButton = {20, 20 + 2 * (buttonHeight + 10), buttonWidth, buttonHeight};
    return layout;
}

void CreateNotebook(HWND client) {
    WindowRegistry& windows = Program().windows;
    const LONG paleGray = CLR_PALEGRAY;
    WinSetPresParam(client, PP_BACKGROUNDCOLORINDEX, sizeof paleGray, &paleGray);
    RECTL clientRect;
    WinQueryWindowRect(client, &clientRect);
    // The metrics are read once, before any page exists; every layout uses them.
    const HPS hps = WinBeginPaint(client, 0, nullptr);
    GpiQueryFontMetrics(hps, 228, &Program().fontMetrics);

    // A class must be registered before a window of it can be created.
    const HAB hab = windows.anchorBlock;
    WinRegisterClass(hab, "nbHauptClass", MainPageWndProc, CS_SIZEREDRAW, 0);
    WinRegisterClass(hab, "nbOptionen1Class", Options1WndProc, CS_SIZEREDRAW, 0);
    WinRegisterClass(hab, "nbOptionen2Class", Options2WndProc, CS_SIZEREDRAW, 0);

    // The handle must be stored before the pages are made: their WM_CREATE handlers find the
    // notebook through the registry, not through a parameter.
    windows.notebook =
        CreatePageChild(client, WC_NOTEBOOK, "", kNotebookStyle,
                        NotebookBox(clientRect.xRight, clientRect.yTop), ID_NOTEBOOK);
    const TabSize tab = MajorTabSize(Program().fontMetrics);
    WinSendMsg(windows.notebook, BKM_SETDIMENSIONS, MPFROM2SHORT(tab.cx, tab.cy),
               MPFROMSHORT(BKA_MAJORTAB));
    WinSendMsg(windows.notebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY),
               MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX));
    WinSendMsg(windows.notebook, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_PALEGRAY),
               MPFROMLONG(BKA_BACKGROUNDMAJORCOLORINDEX));

    // Each page inserts itself while it is made: this order is the order of the tabs.
    windows.mainPage = WinCreateWindow(windows.notebook, "nbHauptClass", "", 0, 0, 0, 0, 0,
                                       windows.notebook, HWND_TOP, ID_PAGE_MAIN);
    // The second options page has no tab of its own and belongs to the tab of the page before it,
    // so these two must stay next to each other. All pages are created with size 0, since
    // BKA_AUTOPAGESIZE leaves their sizing to the notebook.
    windows.optionsPage1 = WinCreateWindow(windows.notebook, "nbOptionen1Class", "", 0, 0, 0, 0, 0,
                                           windows.notebook, HWND_TOP, ID_PAGE_OPTIONS1);
    windows.optionsPage2 = WinCreateWindow(windows.notebook, "nbOptionen2Class", "", 0, 0, 0, 0, 0,
                                           windows.notebook, HWND_TOP, ID_PAGE_OPTIONS2);
    WinEndPaint(hps);
}

// The free strip of 10 lies at the top, because y starts at the bottom: a client of 640 by 480
// gives a notebook of 640 by 470 at 0, 0.
WindowBox NotebookBox(LONG clientWidth, LONG clientHeight) {
    // Its bottom edge stays inside the client, so that the status line and the page-turn
    // buttons at the notebook's foot are never cut off.
    return {0, 0, clientWidth, clientHeight - 10};
}

// WM_SIZE must be caught here: in ClientWndProc it would size the notebook to fit its own page.
// WM_CREATE has to be caught as well, since there it does nothing and the page would stay empty.
MRESULT MainPageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreateMainPage(window);
            return nullptr;
        case WM_SIZE:  // the page's own: the client window resizes the notebook on its WM_SIZE
            PlaceMainPage(window, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
            return nullptr;
        default:
            return ClientWndProc(window, msg, mp1, mp2);
    }
}
