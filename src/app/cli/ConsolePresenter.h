// The message boxes of quorin-cli: each is said on standard error as "caption: text"; a question
// (a box with OK and Cancel) is answered on the terminal, or by --yes, or not at all; error boxes
// are counted, since a step that showed one has not completed.
#pragma once

#include <atomic>

#include "platform/pm/MessageBox.h"

enum class QuestionAnswers {
    Default,   // the box's default button, as StderrPresenter answers
    Terminal,  // asked on the terminal: "j" or "y" is OK, the first letter of a box's own
               // answer that answer, anything else Cancel
    Yes,       // OK to every question
};

// StderrPresenter with the control characters of caption and text escaped, line feeds kept: a
// box may quote a name that holds any byte.
MessageBoxPresenter EscapingStderrPresenter();

class ConsolePresenter {
  public:
    // Installs itself for its lifetime.
    explicit ConsolePresenter(QuestionAnswers answers = QuestionAnswers::Default);
    ~ConsolePresenter();
    ConsolePresenter(const ConsolePresenter&) = delete;
    ConsolePresenter& operator=(const ConsolePresenter&) = delete;

    // The error boxes (MB_ERROR) shown so far.
    unsigned errors() const;

  private:
    ULONG Present(const MessageBoxRequest& request);

    QuestionAnswers answers_;
    MessageBoxPresenter previous_;
    std::atomic<unsigned> errors_{0};
};
