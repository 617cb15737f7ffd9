/*
 * Runs the program's window inside a test: commands go to the window as menu messages, the queue
 * is pumped until the workers end, and message boxes are recorded and answered instead of shown.
 * Construction prepares the machine before the session starts, and destruction undoes this in
 * reverse order. The recorded boxes and the answering rule share one mutex.
 */
#include "WindowCycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "workflows/WorkerThreads.h"

WindowCycle::WindowCycle() {
    WriteCycleSettings(machine());
    FurnishMachine(machine());
    // Set before Start, so boxes raised during startup are recorded too; a test that counts boxes
    // takes those first.
    previous_ = WinSetMessageBoxPresenter(
        [this](const MessageBoxRequest& request) { return Present(request); });
    EXPECT_EQ(session_.Start(), 0);
    session_.Pump();
}

WindowCycle::~WindowCycle() {
    // No worker may outlive the machine it works on.
    WaitForWorkers();
    session_.ShutDown();
    // Put back last, so a box raised during the shutdown still reaches Present.
    WinSetMessageBoxPresenter(previous_);
}

void WindowCycle::Command(USHORT id) {
    Command(Program().windows.mainClient, id);
}

void WindowCycle::Command(HWND window, USHORT id) {
    WinSendMsg(window, WM_COMMAND, MPFROM2SHORT(id, 0), MPFROM2SHORT(CMDSRC_MENU, 0));
    WaitForWorkers();
}

// Returns without waiting for workers, so a test can look at the window in mid-run; Command waits.
void WindowCycle::Send(USHORT id) {
    WinSendMsg(Program().windows.mainClient, WM_COMMAND, MPFROM2SHORT(id, 0),
               MPFROM2SHORT(CMDSRC_MENU, 0));
}

void WindowCycle::WaitForWorkers() {
    while (WorkersRunning()) {
        session_.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Handles what a worker posted between the last pump and its end.
    session_.Pump();
}

void WindowCycle::PumpFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        session_.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void WindowCycle::AnswerBy(std::function<ULONG(const MessageBoxRequest&)> rule) {
    const std::lock_guard lock(mutex_);
    // An empty rule brings back the default answer.
    rule_ = std::move(rule);
}

std::vector<MessageBoxRequest> WindowCycle::TakeBoxes() {
    const std::lock_guard lock(mutex_);
    // Leaves the list empty, so each call returns only the boxes since the previous one.
    return std::exchange(boxes_, {});
}

ULONG WindowCycle::Present(const MessageBoxRequest& request) {
    const std::lock_guard lock(mutex_);
    boxes_.push_back(request);
    // The rule runs with the mutex held, so it must not call TakeBoxes or AnswerBy. Its 0 means no
    // choice and becomes MBID_OK.
    const ULONG answer = rule_ ? rule_(request) : 0;
    return answer != 0 ? answer : MBID_OK;
}

// Adds every match to the selection without clearing it first, and returns how many matched.
int WindowCycle::Select(HWND list, const std::function<bool(const std::string&)>& pick) {
    int selected = 0;
    const std::vector<std::string> items = ListItems(list);
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (pick(items[index])) {
            WinSendMsg(list, LM_SELECTITEM, MPFROMINDEX(static_cast<LONG>(index)),
                       MPFROMSHORT(TRUE));
            ++selected;
        }
    }
    return selected;
}

std::string WindowCycle::StatusLine1() const {
    return WindowText(Program().windows.statusLine1);
}

namespace {

// A mismatch with the menu item fails the test, but the button's state is still returned.
bool ActionEnabled(HWND button, USHORT menuItem) {
    const bool enabled = WinIsWindowEnabled(button) != FALSE;
    EXPECT_EQ(enabled, MenuItemEnabled(menuItem)) << "a pair out of step: " << menuItem;
    return enabled;
}

}  // namespace

bool WindowCycle::SaveEnabled() const {
    return ActionEnabled(Program().windows.saveButton, IDM_SAVE_SYSTEM);
}
bool WindowCycle::FindEnabled() const {
    return ActionEnabled(Program().windows.findButton, IDM_FIND_CHANGES);
}
bool WindowCycle::DeleteEnabled() const {
    return ActionEnabled(Program().windows.deleteButton, IDM_DELETE_PROGRAM);
}

std::string CannotDelete(const std::string& path) {
    return "Folgende Datei kann nicht gelöscht werden : " + path;
}

std::string CannotFind(const std::string& path) {
    return "Folgende Datei kann nicht gefunden werden : " + path;
}

// Messages "a" and "b" give the heading with 2, then "\na\nb", with no newline at the end.
std::string NotDeletedBox(const std::vector<std::string>& messages) {
    std::string box =
        "QuorinNuvel | " + std::to_string(messages.size()) + " Einträge wurden nicht gelöscht :";
    for (const std::string& message : messages) {
        box += "\n" + message;
    }
    return box;
}

bool IsDeleteQuestion(const MessageBoxRequest& box) {
    return box.caption == kFileQuestion || box.caption == kApplicationQuestion;
}
