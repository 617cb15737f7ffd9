// A message-box presenter for tests: records every box and answers from a script. Install it for
// the length of a test with ScopedPresenter. Thread-safe: workers' boxes are recorded with the
// thread that asked.
#pragma once

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/pm/MessageBox.h"

struct RecordedBox {
    MessageBoxRequest request;
    std::thread::id thread;
};

class ScriptedPresenter {
  public:
    // Queues the answer for the next box; without one a box answers MBID_OK, or the id of its
    // first custom button.
    void Answer(ULONG id);
    std::vector<RecordedBox> Boxes() const;
    // The presenter to install; it refers to this object, which must outlive it.
    MessageBoxPresenter Presenter();

  private:
    ULONG Present(const MessageBoxRequest& request);

    mutable std::mutex mutex_;
    std::deque<ULONG> answers_;
    std::vector<RecordedBox> boxes_;
};

// Installs a presenter and puts the previous one back when it goes.
class ScopedPresenter {
  public:
    explicit ScopedPresenter(MessageBoxPresenter presenter)
        : previous_(WinSetMessageBoxPresenter(std::move(presenter))) {}
    explicit ScopedPresenter(ScriptedPresenter& script) : ScopedPresenter(script.Presenter()) {}
    ~ScopedPresenter() { WinSetMessageBoxPresenter(std::move(previous_)); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

  private:
    MessageBoxPresenter previous_;
};
