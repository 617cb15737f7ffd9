#include "cli/ProgressDisplay.h"

#include <cstdio>

#include "core/EscapedText.h"

namespace {

constexpr std::chrono::milliseconds kRedrawInterval{200};
// A progress line longer than a terminal is wide would wrap and defeat the redraw in place; the
// detail shows the end of a long path, where it changes.
constexpr std::size_t kDetailShown = 100;

void Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Progress texts show paths, which may hold any byte.
void WriteEscaped(std::string_view text) {
    Write(EscapeControls(text));
}

}  // namespace

ProgressDisplay::ProgressDisplay(bool terminal) : terminal_(terminal) {}

void ProgressDisplay::Status(std::string_view text) {
    status_.assign(text);
    if (!terminal_) {
        if (!text.empty()) {
            Line(text);
        }
        return;
    }
    detail_.clear();
    Redraw();
}

void ProgressDisplay::Detail(std::string_view text) {
    if (terminal_) {
        detail_.assign(text);
        RedrawWhenDue();
    }
}

void ProgressDisplay::RedrawWhenDue() {
    if (std::chrono::steady_clock::now() - lastRedraw_ >= kRedrawInterval) {
        Redraw();
    }
}

void ProgressDisplay::Redraw() {
    lastRedraw_ = std::chrono::steady_clock::now();
    std::string line = status_;
    if (!detail_.empty()) {
        line += "  ";
        if (detail_.size() > kDetailShown) {
            line += "...";
            line.append(detail_, detail_.size() - kDetailShown);
        } else {
            line += detail_;
        }
    }
    Write("\r");
    WriteEscaped(line);
    Write("\x1b[K");  // clears what a longer line before left
    std::fflush(stderr);
    lineOpen_ = true;
}

void ProgressDisplay::Finish() {
    if (lineOpen_) {
        Redraw();  // the last texts, which a throttled redraw may have skipped
        Write("\n");
        lineOpen_ = false;
    }
}

void ProgressDisplay::Line(std::string_view text) {
    Finish();
    WriteEscaped(text);
    Write("\n");
}
