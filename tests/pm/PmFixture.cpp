/*
 * Connects a test to the window layer and records what its windows receive. The pump methods
 * dispatch queued messages to RecordingProc, which stores each one and then lets the test's
 * handler or the default procedure answer. Record and handler are shared by all tests and threads
 * under one mutex, so SetUp empties both.
 */
#include "PmFixture.h"

namespace {

std::mutex receivedLock;
std::vector<Received> received;
std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> handler;

}  // namespace

void PmTest::SetUp() {
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, 0u);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, 0u);
    ASSERT_TRUE(WinRegisterClass(hab_, kClass, RecordingProc, CS_SIZEREDRAW, 0));
    std::lock_guard lock(receivedLock);
    received.clear();
    handler = nullptr;
}

void PmTest::TearDown() {
    // Dropped before the queue goes: the handler may refer to locals of the test that has just
    // finished.
    Handle(nullptr);
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
}

HWND PmTest::MakeWindow(LONG cx, LONG cy) {
    const HWND hwnd =
        WinCreateWindow(HWND_DESKTOP, kClass, "Test", 0, 10, 10, cx, cy, NULLHANDLE, HWND_TOP, 1);
    EXPECT_NE(hwnd, NULLHANDLE);
    return hwnd;
}

HWND PmTest::MakeChild(HWND parent, std::string_view className, std::string_view text, ULONG style,
                       LONG x, LONG y, LONG cx, LONG cy, ULONG id) {
    const HWND hwnd =
        WinCreateWindow(parent, className, text, style, x, y, cx, cy, parent, HWND_TOP, id);
    EXPECT_NE(hwnd, NULLHANDLE);
    return hwnd;
}

void PmTest::Pump() {
    QMSG qmsg;
    while (WinPeekMsg(hab_, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab_, &qmsg);
    }
}

void PmTest::PumpUntil(const std::function<bool()>& done) {
    QMSG qmsg;
    // The condition is checked first, so one that already holds doesn't wait for another message.
    // WM_QUIT ends the loop too, with the condition possibly unmet.
    while (!done() && WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab_, &qmsg);
    }
}

std::vector<Received> PmTest::ReceivedMessages() {
    std::lock_guard lock(receivedLock);
    return received;
}

std::vector<Received> PmTest::ReceivedOf(ULONG msg) {
    std::vector<Received> matching;
    for (const Received& each : ReceivedMessages()) {
        if (each.msg == msg) {
            matching.push_back(each);
        }
    }
    return matching;
}

void PmTest::Handle(std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> answer) {
    std::lock_guard lock(receivedLock);
    handler = std::move(answer);
}

MRESULT PmTest::RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> answer;
    {
        std::lock_guard lock(receivedLock);
        const bool text = msg >= WMT_TEXT && mp2 != nullptr;
        received.push_back(Received{hwnd, msg, LONGFROMMP(mp1), text ? 0 : LONGFROMMP(mp2),
                                    text ? static_cast<const char*>(mp2) : "",
                                    std::this_thread::get_id()});
        // Copied under the lock but called after its release: a handler may send messages or read
        // the record, which would lock the same mutex again.
        answer = handler;
    }
    return answer ? answer(hwnd, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}
