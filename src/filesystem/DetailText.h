// Status line 2 follows a worker's walk: the worker reports each directory it reaches, and the
// text is posted when a moment has passed since the one before. A post for every directory
// would wake the main thread tens of thousands of times a second and halve the speed of the
// walk, for texts that nobody can read at that rate.
#pragma once

#include <chrono>
#include <string_view>

#include "platform/pm/Types.h"

class DetailText {
  public:
    explicit DetailText(HWND owner) : owner_(owner) {}

    // A directory was reached: posts `path` as the detail text when the interval has passed
    // since the last post (the first always goes out).
    void Reached(std::string_view path);

    // A drive is done: posts the empty detail text, always.
    void DriveDone();

  private:
    HWND owner_;
    std::chrono::steady_clock::time_point lastPost_{};
    bool posted_ = false;
};

// How long a detail text stands before the next may replace it. Tests set 0 to see every text.
inline constexpr std::chrono::milliseconds kDefaultDetailTextInterval{100};
void SetDetailTextInterval(std::chrono::milliseconds interval);
