/*
 * Runs the program inside a test: it lays out the files start-up reads, starts and ends the
 * program, delivers posted messages on demand, and reads menus, notebook and lists back through PM
 * messages. The constructor only registers strings and resources and writes files, so a test can
 * add or replace files until it calls Start. Pump and the window readers need the handles that
 * Start leaves in Program(). That state is shared by the whole process, so sessions have to follow
 * one another and not overlap.
 */
#include "UiSession.h"

#include <fstream>
#include <sstream>

#include "FixtureProfiles.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Menu.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "resources/ProgramResources.h"
#include "resources/StringTable.h"
#include "ui/ProgramState.h"
#include "ui/Startup.h"

UiSession::UiSession(UiSessionSetup setup) : machine_(setup.machine) {
    RegisterProgramStrings();
    RegisterProgramResources();
    WriteLiveProfiles(machine_);
    if (setup.settingsFiles) {
        WriteSettingsFiles(machine_);
    }
    if (setup.helpFile) {
        // The argument of value_or is evaluated in any case, so the real help file is read even
        // when the setup brings its own.
        machine_.WriteHostFile("C:\\QUORIN\\Quorin.HLP",
                               setup.helpLibrary.value_or(ProgramHelpLibrary()));
    }
}

// The program is shut down while its state is still there; only then is the state replaced, so the
// next session begins with a blank one.
UiSession::~UiSession() {
    ShutDown();
    Program() = ProgramState{};
}

int UiSession::Start() {
    const int result = StartQuorin();
    // After a failed start the flag stays false, and ShutDown then leaves the program alone.
    running_ = result == 0;
    return result;
}

int UiSession::ShutDown() {
    if (!running_) {
        return 0;
    }
    // Cleared before the call, so a second ShutDown, such as the destructor's after a test has
    // called it, returns 0 without doing anything.
    running_ = false;
    return ShutDownQuorin();
}

// Returns a copy; boxes shown later appear only in a new call.
std::vector<MessageBoxRequest> UiSession::Boxes() const {
    std::vector<MessageBoxRequest> boxes;
    for (const RecordedBox& box : script_.Boxes()) {
        boxes.push_back(box.request);
    }
    return boxes;
}

bool UiSession::Pump() {
    const HAB hab = Program().windows.anchorBlock;
    bool quit = false;
    QMSG message;
    // Stops when the queue is empty instead of waiting, and also delivers messages posted by the
    // handlers on the way. WM_QUIT is taken out and remembered while the rest is still handled, so
    // a later RunMessageLoop would not find it.
    while (WinPeekMsg(hab, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (message.msg == WM_QUIT) {
            quit = true;
        } else {
            WinDispatchMsg(hab, &message);
        }
    }
    return quit;
}

void WriteOptions(const FixtureMachine& machine, std::uint32_t quickscan, std::uint32_t drivemap,
                  std::uint32_t alldrives) {
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI",
                 {{"Path", {{"programPath", Sz("C:\\QUORIN")}}},
                  {"Program", {{"Version", U16Le(10)}}},
                  {"Optionen",
                   {{"Askfordelete", U32Le(1)},
                    {"Quickscan", U32Le(quickscan)},
                    {"Drivemap", U32Le(drivemap)},
                    {"Delete", U32Le(0)},
                    {"Alldrives", U32Le(alldrives)}}}});
}

std::string ProgramHelpLibrary() {
    // Binary mode keeps the bytes unchanged. If the file cannot be opened, the result is an empty
    // string.
    std::ifstream file(QUORIN_HELP_FILE, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string WindowText(HWND window) {
    return WinQueryWindowText(window);
}

bool MenuItemEnabled(USHORT itemId) {
    const HWND menu = WinWindowFromID(Program().windows.mainFrame, FID_MENU);
    // TRUE extends the search to the submenus, where the items of the pull-downs are; the mask
    // limits the answer to the disabled bit.
    const ULONG attributes = LONGFROMMR(
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(itemId, TRUE), MPFROMSHORT(MIA_DISABLED)));
    return (attributes & MIA_DISABLED) == 0;
}

namespace {

std::string BookText(ULONG msg, ULONG pageId) {
    const HWND notebook = Program().windows.notebook;
    BOOKTEXT probe;
    // Asks for the length first and then for the text, with one byte more for the closing zero:
    // Optionen has length 8 and needs a buffer of 9.
    const ULONG length = LONGFROMMR(WinSendMsg(notebook, msg, MPFROMLONG(pageId), MPFROMP(&probe)));
    std::string text(length + 1, '\0');
    BOOKTEXT query{text.data(), length + 1};
    WinSendMsg(notebook, msg, MPFROMLONG(pageId), MPFROMP(&query));
    text.resize(length);
    return text;
}

}  // namespace

std::vector<std::string> NotebookTabs() {
    const HWND notebook = Program().windows.notebook;
    std::vector<std::string> tabs;
    ULONG page =
        LONGFROMMR(WinSendMsg(notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_FIRST, 0)));
    // A page id of 0 ends the walk. A page without tab text adds an empty string, so positions in
    // the result match the pages.
    while (page != 0) {
        tabs.push_back(BookText(BKM_QUERYTABTEXT, page));
        page = LONGFROMMR(
            WinSendMsg(notebook, BKM_QUERYPAGEID, MPFROMLONG(page), MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return tabs;
}

std::string PageStatusText(ULONG pageId) {
    return BookText(BKM_QUERYSTATUSLINETEXT, pageId);
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    // Signed, so that a negative answer gives an empty result instead of a huge loop.
    const auto count =
        static_cast<LONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)));
    for (LONG index = 0; index < count; ++index) {
        items.push_back(WinQueryLboxItemText(list, index));
    }
    return items;
}
