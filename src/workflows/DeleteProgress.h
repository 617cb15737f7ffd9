// Status lines 1 and 2 follow the delete's worker: "Lösche 1.234 von 42.205 Einträgen" and the
// entry at hand, posted when a moment has passed since the last: a post for each of 40,000
// entries would keep the main thread busy with texts nobody can read at that rate.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "platform/pm/Types.h"

class DeleteProgress {
  public:
    DeleteProgress(HWND owner, std::size_t total) : owner_(owner), total_(total) {}

    // `done` entries are done and `path` is next: posted when due (the first always is).
    void Reached(std::size_t done, std::string_view path);

  private:
    HWND owner_;
    std::size_t total_;
    std::chrono::steady_clock::time_point lastPost_{};
    bool posted_ = false;
};
