// A connection to the window layer with one plain window to own the message boxes under test,
// the program's strings registered and a presenter recording the boxes.
#pragma once

#include <vector>

#include "ScriptedPresenter.h"
#include "platform/pm/Types.h"

class OwnerWindow {
  public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND get() const { return window_; }
    // Every message box shown so far, in order.
    std::vector<MessageBoxRequest> Boxes() const;

    // True when WM_QUIT for this window is waiting in the queue (it is taken out).
    bool QuitPosted();

  private:
    HAB hab_ = 0;
    HMQ queue_ = 0;
    HWND window_ = NULLHANDLE;
    ScriptedPresenter script_;
    ScopedPresenter presenter_{script_};
};
