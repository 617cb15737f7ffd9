// Quorin's window on a lived-in fixture machine, driven as a user drives it: commands through the
// dispatcher, selections in the lists, and a user who answers each message box by a rule.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "CycleMachine.h"
#include "UiSession.h"
#include "platform/pm/MessageBox.h"
#include "workflows/DeleteQuestions.h"

class WindowCycle {
  public:
    WindowCycle();
    ~WindowCycle();

    FixtureMachine& machine() { return session_.machine(); }

    // Sends the command to the main client window (or `window`) and handles messages until
    // every worker it started has ended.
    void Command(USHORT id);
    void Command(HWND window, USHORT id);
    // Sends the command and returns when its workflow returns, leaving its workers running.
    void Send(USHORT id);
    // Handles messages until every worker has ended.
    void WaitForWorkers();
    // Handles messages for a while.
    void PumpFor(std::chrono::milliseconds time);

    // Answers of the user: `rule` gives the id for a box, or 0 for the box's default (OK).
    void AnswerBy(std::function<ULONG(const MessageBoxRequest&)> rule);
    // Every box since the last call.
    std::vector<MessageBoxRequest> TakeBoxes();

    // Selects the items of a list for which `pick` is true; returns how many.
    static int Select(HWND list, const std::function<bool(const std::string&)>& pick);

    std::string StatusLine1() const;
    bool SaveEnabled() const;
    bool FindEnabled() const;
    bool DeleteEnabled() const;

  private:
    ULONG Present(const MessageBoxRequest& request);

    UiSession session_;
    mutable std::mutex mutex_;
    std::function<ULONG(const MessageBoxRequest&)> rule_;
    std::vector<MessageBoxRequest> boxes_;
    MessageBoxPresenter previous_;
};

// The delete's questions, one per file or folder and one per application (kFileQuestion,
// kApplicationQuestion).
bool IsDeleteQuestion(const MessageBoxRequest& box);

// The file messages the workflows show, as their text reads.
std::string CannotDelete(const std::string& path);
std::string CannotFind(const std::string& path);
// The one box at the end of a delete that names what it could not take back: its caption and
// text, as Texts() gives them, for two or more of the messages above.
std::string NotDeletedBox(const std::vector<std::string>& messages);
