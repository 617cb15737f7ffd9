// A connected GUI thread for window-layer tests, and a window class whose procedure records what
// it gets and lets the test answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"

// Messages at or above this id carry a zero-terminated text in mp2, which the recorder copies.
constexpr ULONG WMT_TEXT = WM_USER + 100;

struct Received {
    HWND hwnd;
    ULONG msg;
    ULONG mp1;
    ULONG mp2;
    std::string text;
    std::thread::id thread;
};

class PmTest : public ::testing::Test {
  protected:
    static constexpr const char* kClass = "PmTestClass";

    void SetUp() override;
    void TearDown() override;

    // A top-level window of the recording class, and a child of it (PM coordinates).
    HWND MakeWindow(LONG cx = 300, LONG cy = 200);
    HWND MakeChild(HWND parent, std::string_view className, std::string_view text, ULONG style,
                   LONG x, LONG y, LONG cx, LONG cy, ULONG id);

    // Dispatches what is queued until nothing is left.
    void Pump();
    // Runs the message loop until `done` holds (checked after each message).
    void PumpUntil(const std::function<bool()>& done);

    // What the recording procedure got, and the messages of one id among them.
    static std::vector<Received> ReceivedMessages();
    static std::vector<Received> ReceivedOf(ULONG msg);
    // Answers messages (after recording them); unset: WinDefWindowProc.
    static void Handle(std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> handler);

    HAB hab_ = 0;
    HMQ hmq_ = 0;

  private:
    static MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
};
