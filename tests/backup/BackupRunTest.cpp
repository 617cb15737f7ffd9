// A backup run on a fixture machine with two drives: what the delete keeps goes back byte for
// byte with its read-only attribute, across drives too; what is in the way now is never
// overwritten; a piece that cannot be kept stays where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "CycleMachine.h"
#include "FixtureProfiles.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"
#include "platform/dos/Machine.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const ProfileMap kUser = {
    {"PM_Colors", {{"Background", Sz("255 255 255")}}},
    {"NewApp", {{"Path", Sz("D:\\APP")}, {"Empty", ""}, {"Version", U32Le(3)}}},
};

class BackupRunTest : public ::testing::Test {
  protected:
    BackupRunTest() {
        machine.WriteHostFile("D:\\APP\\SUB\\Data.bin", std::string("\0\x01\xFF", 3));
        machine.WriteHostFile("D:\\APP\\ReadMe.txt", "read me");
        chmod(machine.HostPath("D:\\APP\\ReadMe.txt").c_str(), 0444);
        machine.WriteHostFile("C:\\TOOLS\\Tool.exe", "tool");
        chmod(machine.HostPath("C:\\TOOLS\\Tool.exe").c_str(), 0444);
        machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", "SET PATH=C:\\OS2\r\n");
        WriteLiveProfiles(machine, kUser);
        configBefore = machine.ReadHostFile("C:\\CONFIG.SYS");
    }

    // As the delete does it for these entries: files in list order, folders the last first.
    void KeepEverything(BackupRun& run) {
        for (const char* file :
             {"d:\\app\\readme.txt", "d:\\app\\sub\\data.bin", "c:\\tools\\tool.exe"}) {
            EXPECT_TRUE(run.KeepFile(file)) << file;
        }
        for (const char* folder : {"c:\\tools", "d:\\app\\sub", "d:\\app"}) {
            EXPECT_TRUE(run.KeepFolder(folder)) << folder;
        }
        EXPECT_TRUE(run.KeepApplication("NewApp"));
        EXPECT_TRUE(run.ReplaceConfigSys("C:\\QUORIN\\CONFIG.SAV", "C:\\CONFIG.SYS"));
    }

    std::string OnlyRun() {
        const std::vector<std::string> runs = ListBackupRuns("C:\\QUORIN");
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? "" : runs.front();
    }

    // Drive C: without the program directory, and drive D:.
    HostTree Drives() const {
        HostTree tree = TreeOf(machine.DriveFolder('C'));
        std::erase_if(tree, [](const auto& entry) {
            return entry.first.rfind("QUORIN", 0) == 0 || entry.first == "OS2/OS2.INI";
        });
        for (const auto& [path, entry] : TreeOf(machine.DriveFolder('D'))) {
            tree["D/" + path] = entry;
        }
        return tree;
    }
    std::set<std::string> ReadOnly() const {
        std::set<std::string> readOnly = ReadOnlyEntries(machine.DriveFolder('C'));
        for (const std::string& path : ReadOnlyEntries(machine.DriveFolder('D'))) {
            readOnly.insert("D/" + path);
        }
        return readOnly;
    }

    FixtureMachine machine{{.drives = {{.letter = 'D'}}}};
    std::string configBefore;
};

TEST_F(BackupRunTest, KeptAcrossDrivesAndPutBackByteForByte) {
    const HostTree before = Drives();
    const std::set<std::string> readOnlyBefore = ReadOnly();
    ASSERT_THAT(readOnlyBefore, ElementsAre("D/APP/ReadMe.txt", "TOOLS/Tool.exe"));

    BackupRun run(0, "C:\\QUORIN");
    KeepEverything(run);
    EXPECT_FALSE(fs::exists(machine.HostPath("D:\\APP")));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\TOOLS")));
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), "SET PATH=C:\\OS2\r\n");
    EXPECT_EQ(ReadProfile(machine, kUserProfile).count("NewApp"), 0u);
    const auto manifest = ReadBackupRun("C:\\QUORIN", OnlyRun());
    ASSERT_TRUE(manifest);
    const auto file = std::find_if(manifest->begin(), manifest->end(), [](const BackupEntry& line) {
        return line.kind == BackupKind::File;
    });
    ASSERT_NE(file, manifest->end());
    EXPECT_EQ(*file,
              (BackupEntry{BackupKind::File, "D:00002", FILE_READONLY, "d:\\APP\\ReadMe.txt"}))
        << "the name as the host spells it, renamed into the run's folder on its drive";

    const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", OnlyRun());
    EXPECT_TRUE(report.AllRestored());
    EXPECT_EQ(report.outcomes.size(), 8u);
    EXPECT_THAT(Differences(before, Drives()), IsEmpty());
    EXPECT_EQ(ReadOnly(), readOnlyBefore);
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), configBefore);
    EXPECT_EQ(ReadProfile(machine, kUserProfile), kUser);
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty()) << "a run put back whole goes";
}

TEST_F(BackupRunTest, WhatIsInTheWayNowIsReportedAndKeptUntilTheWayIsClear) {
    BackupRun run(0, "C:\\QUORIN");
    KeepEverything(run);
    // Meanwhile: the folder made again with a new file where a kept one was, the application
    // installed again, CONFIG.SYS edited.
    machine.WriteHostFile("D:\\APP\\ReadMe.txt", "new");
    WriteLiveProfiles(machine, {{"NewApp", {{"Path", Sz("E:\\")}}}});
    machine.WriteHostFile("C:\\CONFIG.SYS", "REM edited\r\n");

    const RestoreReport first = RestoreBackupRun(0, "C:\\QUORIN", OnlyRun());
    std::vector<std::string> refused;
    for (const RestoreOutcome& outcome : first.outcomes) {
        if (!outcome.restored) {
            refused.push_back(outcome.entry.name + ": " + outcome.reason);
        }
    }
    EXPECT_THAT(refused, ElementsAre("C:\\CONFIG.SYS: changed since the delete; not replaced",
                                     "NewApp: exists in the user profile; not replaced",
                                     "d:\\APP\\ReadMe.txt: exists; not replaced"));
    EXPECT_EQ(machine.ReadHostFile("D:\\APP\\ReadMe.txt"), "new");
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), "REM edited\r\n");
    EXPECT_EQ(ReadProfile(machine, kUserProfile).at("NewApp").at("Path"), Sz("E:\\"));
    EXPECT_EQ(machine.ReadHostFile("D:\\APP\\SUB\\Data.bin"), std::string("\0\x01\xFF", 3));
    const auto left = ReadBackupRun("C:\\QUORIN", OnlyRun());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), 3u) << "only the refused entries stay in the run";

    // The way cleared, the rest goes back.
    fs::remove(machine.HostPath("D:\\APP\\ReadMe.txt"));
    WriteLiveProfiles(machine, {{"PM_Colors", {{"Background", Sz("255 255 255")}}}});
    machine.WriteHostFile("C:\\CONFIG.SYS", "SET PATH=C:\\OS2\r\n");
    EXPECT_TRUE(RestoreBackupRun(0, "C:\\QUORIN", OnlyRun()).AllRestored());
    EXPECT_EQ(machine.ReadHostFile("D:\\APP\\ReadMe.txt"), "read me");
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), configBefore);
    EXPECT_EQ(ReadProfile(machine, kUserProfile), kUser);
}

TEST_F(BackupRunTest, APieceThatCannotBeKeptStaysWhereItWas) {
    // Where the drive takes no run folder, what is kept is copied to the program directory's
    // drive: a FIFO cannot be copied.
    machine.WriteHostFile("D:\\.quorin-backup", "no folder");
    mkfifo(machine.HostPath("D:\\APP\\pipe").c_str(), 0644);
    BackupRun run(0, "C:\\QUORIN");
    EXPECT_FALSE(run.KeepFile("d:\\app\\pipe"));
    EXPECT_TRUE(fs::is_fifo(machine.HostPath("D:\\APP\\pipe")));
    const auto manifest = ReadBackupRun("C:\\QUORIN", OnlyRun());
    ASSERT_TRUE(manifest);
    EXPECT_THAT(*manifest, ::testing::Each(::testing::Field(&BackupEntry::kind, BackupKind::Times)))
        << "nothing but the times of its folder";
    EXPECT_FALSE(run.KeepFolder("d:\\app")) << "a folder that still holds entries stays";
    EXPECT_TRUE(fs::exists(machine.HostPath("D:\\APP\\SUB\\Data.bin")));
}

TEST_F(BackupRunTest, ARunEndedBetweenRecordAndMoveLosesNothing) {
    // Each piece is recorded before it moves: a kill after the record leaves a line whose file
    // never left, and a kill within the record a line cut short.
    const HostTree before = Drives();
    machine.WriteHostFile(
        "C:\\QUORIN\\BACKUP\\20261216-120000\\MANIFEST",
        "Quorin-Backup 1\nfile 00001 01 d:\\APP\\ReadMe.txt\nfile 00002 00 d:\\AP");
    const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", "20261216-120000");
    EXPECT_TRUE(report.AllRestored());
    EXPECT_EQ(report.outcomes.size(), 1u);
    EXPECT_THAT(Differences(before, Drives()), IsEmpty());
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
}

TEST_F(BackupRunTest, ARunEndedBetweenRecordAndCopyLosesNothing) {
    // CONFIG.SYS and an application are recorded before they are copied into the run: a kill
    // between the two leaves a line whose piece is still in its place. And a kill while a file of
    // the run was written leaves a hidden leftover, never a kept piece.
    const std::string kept = "C:\\QUORIN\\BACKUP\\20261216-120000";
    const struct {
        const char* name;
        const char* line;
        std::vector<std::pair<std::string, std::string>> files;  // in the run folder
        bool keptApplication;  // PROFILE.INI holds NewApp as the user profile does
    } cases[] = {
        {"config, no copy yet", "config C:\\CONFIG.SYS\n", {}, false},
        {"config, its first copy only", "config C:\\CONFIG.SYS\n", {{"CONFIG.SYS", ""}}, false},
        {"application, no copy yet", "application NewApp\n", {}, false},
        {"application, copied, still in the user profile", "application NewApp\n", {}, true},
        {"leftovers of writes",
         "",
         {{".quorin-999999-0.tmp", "part"}, {".PROFILE.INI.lock", ""}},
         false},
    };
    const std::string config = machine.ReadHostFile("C:\\CONFIG.SYS");
    for (const auto& ended : cases) {
        SCOPED_TRACE(ended.name);
        machine.WriteHostFile(kept + "\\MANIFEST", std::string("Quorin-Backup 1\n") + ended.line);
        for (const auto& [name, bytes] : ended.files) {
            machine.WriteHostFile(kept + "\\" + name, name == "CONFIG.SYS" ? config : bytes);
        }
        if (ended.keptApplication) {
            WriteProfile(machine, kept + "\\PROFILE.INI", {{"NewApp", kUser.at("NewApp")}});
        }
        const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", "20261216-120000");
        EXPECT_TRUE(report.AllRestored());
        EXPECT_THAT(report.unnamed, IsEmpty());
        EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
        EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), config);
        EXPECT_EQ(ReadProfile(machine, kUserProfile), kUser);
        fs::remove_all(machine.HostPath(kept));
    }
}

TEST_F(BackupRunTest, AFileKeptAfterAPieceThatFailedIsRecordedOnce) {
    machine.WriteHostFile("D:\\.quorin-backup",
                          "no folder");  // a FIFO is then copied, and cannot be
    mkfifo(machine.HostPath("D:\\APP\\pipe").c_str(), 0644);
    BackupRun run(0, "C:\\QUORIN");
    EXPECT_FALSE(run.KeepFile("d:\\app\\pipe"));
    EXPECT_TRUE(run.KeepFile("c:\\tools\\tool.exe"));
    const auto manifest = ReadBackupRun("C:\\QUORIN", OnlyRun());
    ASSERT_TRUE(manifest);
    std::vector<BackupEntry> files;
    std::copy_if(manifest->begin(), manifest->end(), std::back_inserter(files),
                 [](const BackupEntry& line) { return line.kind == BackupKind::File; });
    EXPECT_THAT(files, ElementsAre(BackupEntry{BackupKind::File, "00004", FILE_READONLY,
                                               "c:\\TOOLS\\Tool.exe"}));
}

TEST_F(BackupRunTest, ManyFilesGoBackFromTheGroupsTheyAreStoredIn) {
    for (int i = 0; i < 250; ++i) {
        machine.WriteHostFile("D:\\MANY\\F" + std::to_string(i), std::to_string(i));
    }
    const HostTree before = Drives();
    BackupRun run(0, "C:\\QUORIN");
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(run.KeepFile("d:\\many\\f" + std::to_string(i))) << i;
    }
    EXPECT_TRUE(fs::is_empty(machine.HostPath("D:\\MANY")));
    EXPECT_TRUE(fs::exists(machine.HostPath(StoredFilePath(run.folder(), "D:00250"))));

    EXPECT_TRUE(RestoreBackupRun(0, "C:\\QUORIN", OnlyRun()).AllRestored());
    EXPECT_THAT(Differences(before, Drives()), IsEmpty());
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty()) << "removed with its groups";
}

TEST_F(BackupRunTest, APieceThatCannotBeReplacedLeavesNoCopyInTheRun) {
    // Neither live file takes a write: the copies already made in the run must go again, or no
    // restore could ever remove the run (no line names them).
    chmod(machine.HostPath("C:\\CONFIG.SYS").c_str(), 0444);
    chmod(machine.HostPath(kUserProfile).c_str(), 0444);
    BackupRun run(0, "C:\\QUORIN");
    EXPECT_TRUE(run.KeepFile("c:\\tools\\tool.exe"));
    EXPECT_FALSE(run.KeepApplication("NewApp"));
    EXPECT_FALSE(run.ReplaceConfigSys("C:\\QUORIN\\CONFIG.SAV", "C:\\CONFIG.SYS"));
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), configBefore);
    EXPECT_EQ(ReadProfile(machine, kUserProfile), kUser);

    const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", OnlyRun());
    EXPECT_THAT(report.unnamed, IsEmpty());
    EXPECT_TRUE(report.AllRestored());
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
    EXPECT_EQ(machine.ReadHostFile("C:\\TOOLS\\Tool.exe"), "tool");
}

TEST(BackupRunPlaceTest, WithoutAPlaceForTheRunNothingMoves) {
    FixtureMachine blocked;
    blocked.WriteHostFile("C:\\QUORIN\\BACKUP", "a file where the folder belongs");
    blocked.WriteHostFile("C:\\APP\\a.txt", "a");
    BackupRun nowhere(0, "C:\\QUORIN");
    EXPECT_FALSE(nowhere.KeepFile("c:\\app\\a.txt"));
    EXPECT_EQ(blocked.ReadHostFile("C:\\APP\\a.txt"), "a");
}

}  // namespace
