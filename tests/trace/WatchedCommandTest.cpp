// The host side of a watch, on the kernel: runs as root where fanotify and the proc connector
// are offered, and says why it is skipped elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FixtureMachine.h"
#include "platform/trace/WatchedCommand.h"
#include "trace/ProcessTree.h"

namespace {

class WatchedCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = WatchUnavailable(); !missing.empty()) {
            GTEST_SKIP() << "no watch on this host: " << missing;
        }
        machine.WriteHostFile("C:\\OLD\\KEEP.TXT", "old\n");
    }

    // The events of the journal for `path`, or'ed, and whether the tree caused one.
    std::pair<std::uint32_t, bool> EventsOf(const WatchedSession& session, std::string_view path) {
        ProcessTree tree(session.root);
        for (const Fork& fork : session.forks) {
            tree.Forked(fork.parent, fork.child);
        }
        std::uint32_t mask = 0;
        bool byTree = false;
        for (const JournalEvent& event : session.journal) {
            if (event.path == path) {
                mask |= event.mask;
                byTree = byTree || tree.Holds(event.pid);
            }
        }
        return {mask, byTree};
    }

    FixtureMachine machine;
};

TEST_F(WatchedCommandTest, RecordsTheWholeTreeUntilItsLastProcessEnded) {
    const std::string c = machine.DriveFolder('C');
    const std::string script = "mkdir " + c + "/NEW && echo x > " + c + "/NEW/A && echo more >> " +
                               c + "/OLD/KEEP.TXT && (setsid sh -c 'sleep 0.4; echo late > " + c +
                               "/LATE' &) ; exit 7";
    // Another process of the host writes on the drive meanwhile.
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ofstream(c + "/BYOTHER") << "x";
    });
    WatchedSession session;
    std::string error;
    ASSERT_TRUE(WatchCommand({"sh", "-c", script}, "C", 0.1, session, error)) << error;
    other.join();

    EXPECT_EQ(session.exitStatus, 7);
    EXPECT_FALSE(session.overflowed);
    EXPECT_EQ(EventsOf(session, "C:\\NEW"), std::make_pair(std::uint32_t{kEntryCreated}, true));
    EXPECT_EQ(EventsOf(session, "C:\\NEW\\A").second, true);
    EXPECT_NE(EventsOf(session, "C:\\NEW\\A").first & kEntryCreated, 0u);
    EXPECT_NE(EventsOf(session, "C:\\OLD\\KEEP.TXT").first & kEntryModified, 0u);
    // Written by a detached grandchild after the command had ended: the session waited for it.
    EXPECT_TRUE(std::filesystem::exists(c + "/LATE"));
    EXPECT_EQ(EventsOf(session, "C:\\LATE").second, true);
    const auto otherEvents = EventsOf(session, "C:\\BYOTHER");
    EXPECT_NE(otherEvents.first & kEntryCreated, 0u);
    EXPECT_FALSE(otherEvents.second);
    for (const JournalEvent& event : session.journal) {
        EXPECT_TRUE(event.path.starts_with("C:\\")) << event.path;
    }
}

TEST_F(WatchedCommandTest, AProgramThatCannotRunIsReported) {
    WatchedSession session;
    std::string error;
    EXPECT_FALSE(WatchCommand({"/nonexistent/installer"}, "C", 0, session, error));
    EXPECT_NE(error.find("/nonexistent/installer"), std::string::npos) << error;
    EXPECT_EQ(session.exitStatus, 127);
}

}  // namespace
