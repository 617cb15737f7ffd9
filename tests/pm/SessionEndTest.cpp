// The end of the session: SIGTERM and SIGHUP end the watching thread's message loop as WM_QUIT
// does, so that the program shuts down as on "Programm beenden"; once that thread's connection
// ends, the signals are the default again.
#include <signal.h>

#include <chrono>
#include <future>
#include <thread>

#include "PmFixture.h"
#include "platform/pm/SessionEnd.h"

namespace {

constexpr ULONG WMT_WATCHDOG = WM_USER + 7;

class SessionEndTest : public PmTest, public ::testing::WithParamInterface<int> {};

TEST_P(SessionEndTest, TheSignalEndsTheMessageLoopAsWmQuitDoes) {
    const HWND window = MakeWindow();
    ASSERT_TRUE(WinEndWithSession(hab_));
    ASSERT_FALSE(WinEndWithSession(hab_)) << "one watch per process";
    // A loop the signal did not end is ended by a message of the watchdog's own.
    std::promise<void> ended;
    std::thread watchdog([window, done = ended.get_future()] {
        if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            WinPostMsg(window, WMT_WATCHDOG, nullptr, nullptr);
        }
    });
    raise(GetParam());
    PumpUntil([] { return !ReceivedOf(WMT_WATCHDOG).empty(); });
    ended.set_value();
    watchdog.join();
    EXPECT_TRUE(ReceivedOf(WMT_WATCHDOG).empty()) << "the loop ended only on the watchdog";
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndTest, ::testing::Values(SIGTERM, SIGHUP));

TEST(SessionEndWatchTest, EndsWithTheConnectionOfTheWatchingThread) {
    const auto handler = [] {
        struct sigaction action {};
        sigaction(SIGTERM, nullptr, &action);
        return action.sa_handler;
    };
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    ASSERT_TRUE(WinEndWithSession(hab));
    EXPECT_NE(handler(), SIG_DFL);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
    EXPECT_EQ(handler(), SIG_DFL);
}

}  // namespace
