// What the profile tests share: the message boxes shown, and the profile write fault.
#pragma once

#include <mutex>
#include <vector>

#include "platform/pm/MessageBox.h"

// Records every message box shown while it lives, from any thread, and answers OK.
class BoxRecorder {
  public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<MessageBoxRequest> boxes() const;

  private:
    MessageBoxPresenter previous_;
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> boxes_;
};

// The box of the profile workers with this text: parent and owner the desktop, "Quorin Kelno",
// MB_OK | MB_ERROR.
MessageBoxRequest ProfileErrorBox(const char* text);

bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b);
void PrintTo(const MessageBoxRequest& box, std::ostream* out);

// Lets the next `writesBefore` profile writes succeed and fails every later one, until it ends.
class WriteFault {
  public:
    explicit WriteFault(int writesBefore);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;
};
