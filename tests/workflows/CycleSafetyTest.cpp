// What no step of the cycle may lose, and the dead ends it must not leave: entries the delete must
// never remove whatever DIFFDATA.DAT says, a save that would replace a find's results, a delete
// that cannot finish, two actions at once, and a window left locked after a failed worker.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ChangeRecordBytes.h"
#include "CliMachineTest.h"
#include "WindowCycle.h"
#include "platform/dos/FolderLock.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::string_view kActionRunning = "gerade eine andere Aktion";

class CliSafetyTest : public CliMachineTest {
  protected:
    void SaveInstallFind(const CliPlace& place = {}) {
        ASSERT_EQ(Run("save", place).status, 0);
        Install(machine);
        ASSERT_EQ(Run("find", place).status, 0);
    }
    void AppendNewRecord(const std::string& path) const {
        machine.WriteHostFile(
            "C:\\QUORIN\\diffdata.dat",
            machine.ReadHostFile("C:\\QUORIN\\diffdata.dat") + ChangeRecordBytes('n', path));
    }
    bool Exists(std::string_view os2Path) const {
        return fs::exists(fs::symlink_status(machine.HostPath(os2Path)));
    }
    void UseBackup() const {
        ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
        settings["Erweitert"] = {{"Backup", U32Le(1)}};
        WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    }
};

// A damaged or stale changes file, or drive D: holding drive C:'s folder (so that the program
// directory and the system files have a second name), must not make the delete remove them.
TEST_F(CliSafetyTest, TheDeleteRefusesOldEntriesTheProgramDirectoryAndTheSystemFiles) {
    const CliPlace place{{}, "C:=" + machine.DriveFolder('C') + ";D:=" + machine.root()};
    SaveInstallFind(place);
    struct Refused {
        std::string path;
        const char* reason;
    };
    const Refused kRefused[] = {
        {"c:\\data\\letter.txt", "bestand schon vor der Installation"},
        {"d:\\drive_c\\quorin\\quorin.ini", "Programmverzeichnis von Quorin"},
        {"d:\\drive_c\\quorin", "Programmverzeichnis von Quorin"},
        {"d:\\drive_c\\os2\\os2.ini", "Profil oder CONFIG.SYS des Systems"},
        {"d:\\drive_c\\os2\\os2sys.ini", "Profil oder CONFIG.SYS des Systems"},
        {"d:\\drive_c\\config.sys", "Profil oder CONFIG.SYS des Systems"},
    };
    for (const Refused& refused : kRefused) {
        AppendNewRecord(refused.path);
    }
    const std::string letter = machine.ReadHostFile("C:\\DATA\\letter.txt");

    const CliRun deleted = Run("delete --yes", place);

    for (const Refused& refused : kRefused) {
        EXPECT_THAT(deleted.err, HasSubstr("kann nicht gelöscht werden : " + refused.path + "\n(" +
                                           refused.reason))
            << deleted.err;
    }
    EXPECT_EQ(machine.ReadHostFile("C:\\DATA\\letter.txt"), letter);
    for (const char* kept :
         {"C:\\QUORIN\\QUORIN.INI", "C:\\OS2\\OS2.INI", "C:\\OS2\\OS2SYS.INI", "C:\\CONFIG.SYS"}) {
        EXPECT_TRUE(Exists(kept)) << kept;
    }
    // What the installation added went all the same.
    EXPECT_FALSE(Exists("C:\\NEWAPP"));
}

// A find's results are the only record of what to take back: a plain save refuses to replace
// them, a forced one goes on.
TEST_F(CliSafetyTest, ASaveAfterAFindNeedsForce) {
    SaveInstallFind();
    const std::string savedConfig = machine.ReadHostFile("C:\\QUORIN\\CONFIG.SAV");
    const std::string snapshot = machine.ReadHostFile("C:\\QUORIN\\DIRDATA.DAT");

    const CliRun refused = Run("save");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("--force"));
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\CONFIG.SAV"), savedConfig);
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\DIRDATA.DAT"), snapshot);
    EXPECT_THAT(Run("status").out, HasSubstr("next: delete"));

    ASSERT_EQ(Run("save --force").status, 0);
    EXPECT_NE(machine.ReadHostFile("C:\\QUORIN\\CONFIG.SAV"), savedConfig);
    // The old find's results went with the cycle they described.
    EXPECT_THAT(Run("status").out, HasSubstr("next: find"));
}

TEST_F(CliSafetyTest, ASaveThatCannotWriteCONFIGSAVStopsBeforeTheSnapshot) {
    machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", "an older configuration");
    chmod(machine.HostPath("C:\\QUORIN\\CONFIG.SAV").c_str(), 0444);
    const CliRun save = Run("save");
    EXPECT_EQ(save.status, 1);
    EXPECT_THAT(save.err, HasSubstr("In folgende Datei kann nicht geschrieben werden : "
                                    "c:\\quorin\\CONFIG.SAV"));
    EXPECT_FALSE(Exists("C:\\QUORIN\\DIRDATA.DAT"));
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\CONFIG.SAV"), "an older configuration");
}

// With Backup on and no room for the run, nothing can be kept: the machine and the work files
// stay as they are, and the same delete finishes once the way is clear.
TEST_F(CliSafetyTest, ABackupDeleteThatCanKeepNothingChangesNothingAndCanBeRunAgain) {
    UseBackup();
    SaveInstallFind();
    // A file where the backup folder would go: no run folder can be made.
    machine.WriteHostFile("C:\\QUORIN\\BACKUP", "in the way");
    const HostTree installed = TreeOf(machine.DriveFolder('C'));

    const CliRun stuck = Run("delete --yes");
    EXPECT_EQ(stuck.status, 1);
    EXPECT_THAT(stuck.err, HasSubstr("Fehler beim Überschreiben der Datei CONFIG.SYS !"));
    EXPECT_THAT(stuck.err, HasSubstr("work files are kept"));
    EXPECT_THAT(Differences(installed, TreeOf(machine.DriveFolder('C'))), IsEmpty());

    fs::remove(machine.HostPath("C:\\QUORIN\\BACKUP"));
    const CliRun finished = Run("delete --yes");
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_FALSE(Exists("C:\\NEWAPP"));
    EXPECT_THAT(WorkFilesPresent(machine), IsEmpty());
    EXPECT_EQ(Run("restore").status, 0);
    EXPECT_TRUE(Exists("C:\\NEWAPP\\BIN\\PLUGINS\\p1.dll"));
}

// A new folder without its owner write bit, with a file inside, goes as a folder.
TEST_F(CliSafetyTest, ANewReadOnlyFolderIsDeletedWithWhatItHolds) {
    ASSERT_EQ(Run("save").status, 0);
    machine.WriteHostFile("C:\\LOCKED\\inside.txt", "new");
    chmod(machine.HostPath("C:\\LOCKED").c_str(), 0555);
    ASSERT_EQ(Run("find").status, 0);
    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_FALSE(Exists("C:\\LOCKED"));
}

// Entries that cannot go are named together once at the end, not one box each: 60 new files that
// vanished before the delete make one block, and the exit status says the delete had errors.
TEST_F(CliSafetyTest, WhatCouldNotBeDeletedIsNamedInOneBlockAtTheEnd) {
    ASSERT_EQ(Run("save").status, 0);
    constexpr int kVanished = 60;
    for (int i = 0; i < kVanished; ++i) {
        machine.WriteHostFile("C:\\GONE\\file" + std::to_string(i) + ".txt", "new");
    }
    ASSERT_EQ(Run("find").status, 0);
    for (int i = 0; i < kVanished; ++i) {
        fs::remove(machine.HostPath("C:\\GONE\\file" + std::to_string(i) + ".txt"));
    }
    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 1) << deleted.err;
    const std::string block = "QuorinNuvel: 60 Einträge wurden nicht gelöscht :\n";
    EXPECT_THAT(deleted.err, HasSubstr(block));
    EXPECT_EQ(deleted.err.find("QuorinNuvel:"), deleted.err.rfind("QuorinNuvel:")) << deleted.err;
    for (int i = 0; i < kVanished; ++i) {
        EXPECT_THAT(deleted.err, HasSubstr("Folgende Datei kann nicht gefunden werden : "
                                           "c:\\gone\\file" +
                                           std::to_string(i) + ".txt\n"));
    }
    EXPECT_FALSE(Exists("C:\\GONE"));
}

// Linux has no hidden attribute: what an installer puts under names beginning with '.' is listed
// and taken back like anything else, also an old dot-folder's new content.
TEST_F(CliSafetyTest, DotNamesAreListedAndDeletedLikeAnyOther) {
    machine.WriteHostFile("C:\\HOME\\.profile", "old");
    ASSERT_EQ(Run("save").status, 0);
    machine.WriteHostFile("C:\\HOME\\.local\\lib\\tool.py", "new");
    machine.WriteHostFile("C:\\APP\\.github\\ci.yml", "new");
    machine.WriteHostFile("C:\\APP\\node_modules\\pkg\\cli.js", "new");
    fs::create_directories(machine.HostPath("C:\\APP\\node_modules\\.bin"));
    fs::create_symlink("../pkg/cli.js", machine.HostPath("C:\\APP\\node_modules\\.bin\\pkg"));
    const CliRun find = Run("find");
    ASSERT_EQ(find.status, 0) << find.err;
    for (const char* listed : {"neu : c:\\home\\.local\\lib\\tool.py", "neu : c:\\app\\.github",
                               "neu : c:\\app\\node_modules\\.bin\\pkg"}) {
        EXPECT_THAT(find.out, HasSubstr(std::string(listed) + "\n"));
    }
    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_FALSE(Exists("C:\\APP"));
    EXPECT_FALSE(Exists("C:\\HOME\\.local"));
    EXPECT_EQ(machine.ReadHostFile("C:\\HOME\\.profile"), "old");
}

// One action at a time per program directory: the second is refused at once and changes
// nothing; the lock is the kernel's, so a holder that dies leaves none behind.
TEST_F(CliSafetyTest, AnActionIsRefusedWhileAnotherHoldsTheProgramDirectory) {
    SaveInstallFind();
    const HostTree before = TreeOf(machine.DriveFolder('C'));
    {
        FolderLock held;
        ASSERT_EQ(held.Acquire("C:\\QUORIN"), NO_ERROR);
        for (const char* command :
             {"save --force", "snapshot", "find", "scan", "delete --yes", "restore"}) {
            SCOPED_TRACE(command);
            const CliRun refused = Run(command);
            EXPECT_EQ(refused.status, 1);
            EXPECT_THAT(refused.err, HasSubstr(kActionRunning));
        }
        EXPECT_THAT(Differences(before, TreeOf(machine.DriveFolder('C'))), IsEmpty());
    }
    // Another process holds it, and is killed.
    const std::string folder = "'" + machine.HostPath("C:\\QUORIN") + "'";
    const std::string pidFile = machine.root() + "/holder.pid";
    // Its sleep outlives it: kept off the test's output, which the test runner waits to close.
    ASSERT_EQ(
        std::system(("flock -o " + folder + " sleep 60 >/dev/null 2>&1 </dev/null & echo $! > " +
                     pidFile + "; while flock -n " + folder + " true; do sleep 0.05; done")
                        .c_str()),
        0);
    EXPECT_THAT(Run("save --force").err, HasSubstr(kActionRunning));
    ASSERT_EQ(std::system(("kill -9 $(cat " + pidFile + "); sleep 0.2").c_str()), 0);
    const CliRun save = Run("save --force");
    EXPECT_EQ(save.status, 0) << save.err;
    EXPECT_THAT(save.err, Not(HasSubstr(kActionRunning)));
}

class WindowSafetyTest : public ::testing::Test {
  protected:
    WindowCycle cycle;
};

TEST_F(WindowSafetyTest, ASaveAfterAFindAsksAndNoLeavesEverythingAsItWas) {
    cycle.Command(IDM_SAVE_SYSTEM);
    Install(cycle.machine());
    cycle.Command(IDM_FIND_CHANGES);
    cycle.TakeBoxes();
    const std::string snapshot = cycle.machine().ReadHostFile("C:\\QUORIN\\DIRDATA.DAT");

    cycle.AnswerBy([](const MessageBoxRequest&) -> ULONG { return MBID_NO; });
    cycle.Command(IDM_SAVE_SYSTEM);
    std::vector<MessageBoxRequest> boxes = cycle.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr("aber nicht gelöscht"));
    EXPECT_EQ(boxes[0].style & 0x000Fu, MB_YESNO);
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\QUORIN\\DIRDATA.DAT"), snapshot);
    EXPECT_TRUE(cycle.SaveEnabled() && cycle.FindEnabled() && cycle.DeleteEnabled());
    EXPECT_TRUE(Program().windows.filePage.exists);

    cycle.AnswerBy([](const MessageBoxRequest&) -> ULONG { return MBID_YES; });
    cycle.Command(IDM_SAVE_SYSTEM);
    EXPECT_EQ(cycle.StatusLine1(), "Sichern des Systems beendet !");
    EXPECT_FALSE(cycle.DeleteEnabled());
}

// A find that stops on an error leaves the actions the work files allow, not none.
TEST_F(WindowSafetyTest, AFailedFindLeavesTheActionsOfTheWorkFiles) {
    cycle.Command(IDM_SAVE_SYSTEM);
    cycle.machine().WriteHostFile(
        "C:\\QUORIN\\DIRDATA.DAT",
        cycle.machine().ReadHostFile("C:\\QUORIN\\DIRDATA.DAT") + std::string("\x03\0\0\0a:", 6));
    cycle.Command(IDM_FIND_CHANGES);
    cycle.TakeBoxes();
    EXPECT_TRUE(cycle.SaveEnabled());
    EXPECT_TRUE(cycle.FindEnabled());
    EXPECT_FALSE(cycle.DeleteEnabled());
}

TEST_F(WindowSafetyTest, AnActionHeldElsewhereIsRefusedWithABoxAndChangesNothing) {
    FolderLock held;
    ASSERT_EQ(held.Acquire("C:\\QUORIN"), NO_ERROR);
    cycle.Command(IDM_SAVE_SYSTEM);
    const std::vector<MessageBoxRequest> boxes = cycle.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, HasSubstr(kActionRunning));
    EXPECT_TRUE(cycle.SaveEnabled());
    EXPECT_FALSE(fs::exists(cycle.machine().HostPath("C:\\QUORIN\\DIRDATA.DAT")));
}

// Each application is asked about as each file is; one the user keeps stays.
TEST_F(WindowSafetyTest, AnApplicationIsDeletedOnlyWhenConfirmed) {
    cycle.Command(IDM_SAVE_SYSTEM);
    Install(cycle.machine());
    cycle.Command(IDM_FIND_CHANGES);
    WindowCycle::Select(Program().windows.profilePage.list,
                        [](const std::string&) { return true; });
    cycle.TakeBoxes();
    cycle.AnswerBy([](const MessageBoxRequest& box) -> ULONG {
        return box.caption == kApplicationQuestion && box.text == "NewApp" ? MBID_CANCEL : 0;
    });
    cycle.Command(IDM_DELETE_PROGRAM);
    const std::vector<std::string> applications =
        ReadProfileApplications(cycle.machine(), kUserProfile);
    EXPECT_THAT(applications, ::testing::Contains("NewApp"));
    EXPECT_THAT(applications, Not(::testing::Contains("NewApp Plugins")));
}

}  // namespace
