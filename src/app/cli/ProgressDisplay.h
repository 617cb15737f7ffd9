// Progress of quorin-cli on standard error. On a terminal the status and detail texts share one
// line that is redrawn in place, a few times a second at most; otherwise each status text is a
// line of its own and the detail texts are not shown. Either way progress costs next to no
// time, however many directories report.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

class ProgressDisplay {
  public:
    explicit ProgressDisplay(bool terminal);

    void Status(std::string_view text);
    void Detail(std::string_view text);
    // Ends the progress line, so that what follows starts on a line of its own.
    void Finish();
    // A line of its own on standard error, such as the final summary.
    void Line(std::string_view text);

  private:
    void Redraw();
    void RedrawWhenDue();

    bool terminal_;
    bool lineOpen_ = false;
    std::string status_;
    std::string detail_;
    std::chrono::steady_clock::time_point lastRedraw_{};
};
