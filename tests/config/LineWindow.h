// The receiving end of the CONFIG.SYS comparison in tests: a window on the test's thread that
// keeps every WMU_ADD_LINE it is sent, and a recorder of the message boxes shown meanwhile.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/MessageBox.h"

struct AddedLine {
    USHORT listId = 0;
    std::string text;
    bool operator==(const AddedLine&) const = default;
};

class LineWindow {
  public:
    LineWindow();
    ~LineWindow();
    LineWindow(const LineWindow&) = delete;
    LineWindow& operator=(const LineWindow&) = delete;

    HWND window() const { return window_; }
    const std::vector<AddedLine>& lines() const { return lines_; }
    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }

  private:
    friend MRESULT LineWindowProc(HWND, ULONG, MPARAM, MPARAM);

    HAB hab_ = 0;
    HMQ queue_ = 0;
    HWND window_ = NULLHANDLE;
    MessageBoxPresenter previousPresenter_;
    std::vector<AddedLine> lines_;
    std::vector<MessageBoxRequest> boxes_;
};
