/*
 * Gives the profile tests a recorder that answers message boxes and keeps their requests, a
 * builder for the expected error box, and a switch for failing writes. Recorder and switch work by
 * scope: the constructor installs them and the destructor takes them back.
 */
#include "ProfileTestSupport.h"

#include <ostream>

#include "platform/prf/FaultInjection.h"

BoxRecorder::BoxRecorder() {
    previous_ = WinSetMessageBoxPresenter([this](const MessageBoxRequest& request) {
        // Boxes may come from a worker thread while the test owns the recorder, hence the lock
        // here and in boxes().
        std::lock_guard lock(mutex_);
        boxes_.push_back(request);
        return MBID_OK;
    });
}

BoxRecorder::~BoxRecorder() {
    WinSetMessageBoxPresenter(previous_);
}

std::vector<MessageBoxRequest> BoxRecorder::boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

MessageBoxRequest ProfileErrorBox(const char* text) {
    MessageBoxRequest box;
    box.parent = HWND_DESKTOP;
    box.owner = HWND_DESKTOP;
    box.text = text;
    box.caption = "Quorin Kelno";
    box.windowId = 0;
    box.style = 64;
    return box;
}

// Buttons are compared by number only, so differing labels still count as equal.
bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b) {
    return a.parent == b.parent && a.owner == b.owner && a.text == b.text &&
           a.caption == b.caption && a.windowId == b.windowId && a.style == b.style &&
           a.buttons.size() == b.buttons.size();
}

void PrintTo(const MessageBoxRequest& box, std::ostream* out) {
    *out << "{parent " << box.parent << ", owner " << box.owner << ", \"" << box.text << "\", \""
         << box.caption << "\", id " << box.windowId << ", style " << box.style << "}";
}

WriteFault::WriteFault(int writesBefore) {
    PrfFailWritesAfterForTesting(writesBefore);
}

WriteFault::~WriteFault() {
    PrfFailWritesAfterForTesting(-1);
}
