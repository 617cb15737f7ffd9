// The save's own rows: a missing variable, a profile another process holds, a folder no walk
// can read, earlier copies, and the end of the save announced only after every copy has ended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

#include "TestTree.h"
#include "WindowCycle.h"
#include "platform/prf/FaultInjection.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(SaveSystemTest, AnUnsetUSER_INIIsReportedAfterTheInformationAndTheSaveGoesOn) {
    WindowCycle cycle;
    std::string config = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
    const std::size_t line = config.find("SET USER_INI=");
    config.erase(line, config.find('\n', line) + 1 - line);
    cycle.machine().WriteHostFile("C:\\CONFIG.SYS", config);
    cycle.machine().Reboot();
    cycle.TakeBoxes();

    cycle.Command(IDM_SAVE_SYSTEM);

    const std::vector<MessageBoxRequest> boxes = cycle.TakeBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "System wird gesichert");
    EXPECT_EQ(boxes[1].text,
              "USER_INI nicht gefunden. Bitte stellen Sie sicher, daß der Eintrag 'SET "
              "USER_INI=' in der CONFIG.SYS auf die entsprechende Datei (z.B. OS2.INI) verweist.");
    EXPECT_EQ(boxes[1].caption, "Quorin Nuvel");
    EXPECT_EQ(boxes[1].style, 64u);
    EXPECT_EQ(boxes[1].owner, Program().windows.mainClient);
    // The system profile and the rest were saved all the same.
    EXPECT_TRUE(fs::exists(cycle.machine().HostPath("C:\\QUORIN\\OS2SSAVE.INI")));
    EXPECT_TRUE(fs::exists(cycle.machine().HostPath("C:\\QUORIN\\DIRDATA.DAT")));
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\QUORIN\\CONFIG.SAV"), config);
}

// A folder that no walk can read: the save and the find each end as usual, after one warning box
// in the window that names it and says what its contents mean for the result.
TEST(SaveSystemTest, AFolderThatCannotBeReadIsOneWarningOfTheSaveAndOneOfTheFind) {
    WindowCycle cycle;
    const FolderBeyondPathLimit unread(cycle.machine(), "c:\\deep", "hidden");
    const auto warnings = [&cycle] {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
            if (box.style == (MB_OK | MB_WARNING | MB_MOVEABLE)) {
                EXPECT_EQ(box.caption, "Quorin Kelno");
                EXPECT_EQ(box.owner, Program().windows.mainClient);
                texts.push_back(box.text);
            }
        }
        return texts;
    };
    const std::string listed =
        "1 Verzeichnis konnte nicht gelesen werden :\n" + unread.walkedPath();
    cycle.TakeBoxes();

    cycle.Command(IDM_SAVE_SYSTEM);
    EXPECT_THAT(warnings(),
                ElementsAre(listed + "\nIhr Inhalt fehlt in DIRDATA.DAT. Die Suche nach "
                                     "Veränderungen meldet ihn möglicherweise als neu, "
                                     "obwohl er alt ist."));
    EXPECT_TRUE(cycle.FindEnabled());

    cycle.Command(IDM_FIND_CHANGES);
    EXPECT_THAT(
        warnings(),
        ElementsAre(listed + "\nIhr Inhalt wurde nicht verglichen. Einträge darunter werden "
                             "möglicherweise als neu gemeldet, obwohl sie alt sind, oder als "
                             "gelöscht, obwohl sie bestehen."));
    EXPECT_FALSE(cycle.DeleteEnabled());  // the find found nothing to delete
}

TEST(SaveSystemTest, AProfileHeldOpenByAnotherProcessIsSavedWhole) {
    WindowCycle cycle;
    const std::string live = cycle.machine().HostPath(kUserProfile);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        // The lock a writer of the profile store takes on the file.
        const int file = open(live.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        fcntl(file, F_OFD_SETLKW, &lock);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(file >= 0 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    cycle.TakeBoxes();

    cycle.Command(IDM_SAVE_SYSTEM);

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(cycle.TakeBoxes().size(), 1u);  // the information only
    EXPECT_EQ(cycle.StatusLine1(), "Sichern des Systems beendet !");
    EXPECT_EQ(ReadProfile(cycle.machine(), "C:\\QUORIN\\OS2SAVE.INI"), kUserProfileBefore);
}

TEST(SaveSystemTest, TheEndIsAnnouncedOnlyAfterTheProfileCopyHasEndedAndItReplacesTheOldCopy) {
    WindowCycle cycle;
    FixtureMachine& machine = cycle.machine();
    // A read-only earlier copy makes the plain copy fail, so the profile-copy worker takes over.
    WriteProfile(machine, "C:\\QUORIN\\OS2SAVE.INI", {{"Stale", {{"k", Sz("v")}}}});
    chmod(machine.HostPath("C:\\QUORIN\\OS2SAVE.INI").c_str(), 0444);
    machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", "an older CONFIG.SYS");
    machine.WriteHostFile("DIFF.INI", "left from an earlier find");
    bool diffIniGoneBeforeTheInformation = false;
    cycle.AnswerBy([&](const MessageBoxRequest& box) -> ULONG {
        if (box.caption == "System wird gesichert") {
            diffIniGoneBeforeTheInformation = !fs::exists(machine.HostPath("DIFF.INI"));
        }
        return 0;
    });
    cycle.TakeBoxes();
    // The copy worker waits in its first profile call until the test lets it go on.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const std::thread::id mainThread = std::this_thread::get_id();
    PrfAfterQuerySizeForTesting([&](const char*, const char*) {
        if (std::this_thread::get_id() != mainThread) {
            released.wait();
        }
    });

    cycle.Send(IDM_SAVE_SYSTEM);
    cycle.PumpFor(std::chrono::milliseconds(1500));
    EXPECT_NE(cycle.StatusLine1(), "Sichern des Systems beendet !");
    EXPECT_FALSE(cycle.SaveEnabled());
    release.set_value();
    cycle.WaitForWorkers();
    PrfAfterQuerySizeForTesting(nullptr);

    EXPECT_EQ(cycle.StatusLine1(), "Sichern des Systems beendet !");
    EXPECT_TRUE(cycle.SaveEnabled());
    EXPECT_EQ(ReadProfile(machine, "C:\\QUORIN\\OS2SAVE.INI"), kUserProfileBefore);
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\CONFIG.SAV"),
              machine.ReadHostFile("C:\\CONFIG.SYS"));
    EXPECT_TRUE(diffIniGoneBeforeTheInformation);
    EXPECT_EQ(cycle.TakeBoxes().size(), 1u);
}

}  // namespace
