// quorin-cli restore on a damaged run, as a user runs it: what stays in the run is named and the
// exit status says so; a run that holds nothing goes with a word instead of an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "CycleMachine.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each case keeps the same two files, changes the manifest text by hand and restores through the
// command line. The damage touches the entry of More.txt alone, so Tool.exe shows in every case
// that one bad entry does not hold back the other.
TEST(RestoreCliTest, WhatStaysInTheRunIsNamedAndTheExitStatusSaysSo) {
    const struct {
        const char* name;
        const char* line;     // of the manifest as the delete wrote it
        const char* damaged;  // what is left of it
        int status;
        const char* said;  // on standard output
        // True when More.txt could not be put back: the run must then still be listed and its
        // stored copy still be on disk.
        bool runStays;
    } cases[] = {
        {"a line lost", "file 00003 00 c:\\TOOLS\\More.txt\n", "", 1,
         "\\000\\00003: no manifest line names it\n", true},
        {"a relative path", "c:\\TOOLS\\More.txt", "More.txt", 1,
         "refused file: More.txt: not an absolute path on a drive of this machine; not acted on\n",
         true},
        {"a clean run", "", "", 0, "restored file: c:\\TOOLS\\More.txt\n", false},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        FixtureMachine machine;
        WriteCycleSettings(machine);
        machine.WriteHostFile("C:\\TOOLS\\Tool.exe", "tool");
        machine.WriteHostFile("C:\\TOOLS\\More.txt", "more");
        BackupRun backup(0, "C:\\QUORIN");
        // KeepFile takes the file away from its place. The names go in lower case, yet the
        // manifest records the spelling on disk, which is why the lines searched for above say
        // TOOLS and More.txt.
        ASSERT_TRUE(backup.KeepFile("c:\\tools\\tool.exe"));
        ASSERT_TRUE(backup.KeepFile("c:\\tools\\more.txt"));
        const std::string manifest = backup.folder() + "\\MANIFEST";
        std::string text = machine.ReadHostFile(manifest);
        // The clean run takes the same path: find("") gives 0, and replacing no characters with
        // nothing leaves the text as it was. A line that is not in the manifest gives npos, and
        // replace then throws std::out_of_range, so a changed manifest format cannot pass
        // unnoticed. The relative path case leaves "file 00003 00 More.txt", which has all its
        // fields but no drive.
        text.replace(text.find(run.line), std::string_view(run.line).size(), run.damaged);
        machine.WriteHostFile(manifest, text);

        const CliRun restore = RunQuorinCli(machine, "restore");
        EXPECT_EQ(restore.status, run.status) << restore.out << restore.err;
        EXPECT_THAT(restore.out, HasSubstr(run.said));
        EXPECT_THAT(restore.out, HasSubstr("restored file: c:\\TOOLS\\Tool.exe\n"));
        EXPECT_EQ(ListBackupRuns("C:\\QUORIN").size(), run.runStays ? 1u : 0u);
        EXPECT_EQ(machine.ReadHostFile("C:\\TOOLS\\Tool.exe"), "tool");
        if (run.runStays) {
            EXPECT_THAT(restore.err, HasSubstr("restore incomplete"));
            EXPECT_TRUE(fs::exists(machine.HostPath(backup.folder() + "\\000\\00003")));
        }
    }
}

// A manifest of no bytes lacks even its first line, yet the run counts as empty and not as
// damaged: status 0, and the word goes to the error stream.
TEST(RestoreCliTest, ARunThatHoldsNothingGoesWithAWord) {
    FixtureMachine machine;
    WriteCycleSettings(machine);
    machine.WriteHostFile("C:\\QUORIN\\BACKUP\\20261216-120000\\MANIFEST", "");
    const CliRun list = RunQuorinCli(machine, "restore --list");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out,
              "20261216-120000  files 0, folders 0, applications 0, CONFIG.SYS no, 0 bytes\n");

    const CliRun restore = RunQuorinCli(machine, "restore");
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_THAT(restore.err,
                HasSubstr("restore done: backup run 20261216-120000 held nothing to put back; "
                          "removed"));
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
}

TEST(RestoreCliTest, DropDiscardsOneRunOnEveryDriveAndRefusesWhatIsNoRun) {
    FixtureMachine machine{{.drives = {{.letter = 'D'}}}};
    WriteCycleSettings(machine);
    machine.WriteHostFile("C:\\TOOLS\\Tool.exe", "tool");
    machine.WriteHostFile("C:\\TOOLS\\Kept.txt", "kept text");
    // Two runs made one right after the other must get different names, or the drop below could
    // not tell them apart.
    BackupRun dropped(0, "C:\\QUORIN");
    ASSERT_TRUE(dropped.KeepFile("c:\\tools\\tool.exe"));
    BackupRun kept(0, "C:\\QUORIN");
    ASSERT_TRUE(kept.KeepFile("c:\\tools\\kept.txt"));
    // The command line wants the bare run name, the part after the last backslash:
    // C:\QUORIN\BACKUP\20261216-120000 would give 20261216-120000.
    const std::string run = dropped.folder().substr(dropped.folder().rfind('\\') + 1);
    const CliPlace bothDrives{
        .folder = "",
        .drives = "C:=" + machine.DriveFolder('C') + ";D:=" + machine.DriveFolder('D')};
    const auto cli = [&](const std::string& arguments) {
        return RunQuorinCli(machine, arguments, bothDrives);
    };
    // What went by rename on another file system lies in the run's folder at the top of D:.
    machine.WriteHostFile("D:\\.quorin-backup\\" + run + "\\000\\00002", "far away");
    // One entry per run: the file laid down on D: by hand is in no manifest and is not counted.
    EXPECT_THAT(cli("status").out, HasSubstr("backup runs: 2, holding 2 entries"));
    EXPECT_THAT(cli("restore --list").out,
                HasSubstr(run + "  files 1, folders 0, applications 0, CONFIG.SYS no, "));

    // Status 1 is for a name that is no run, 2 for a command line without a name. The path
    // ..\BACKUP leads from the BACKUP folder back to itself, so it exists on disk and must still
    // be refused.
    const struct {
        const char* arguments;
        int status;
        const char* said;
    } refusals[] = {
        {"restore --drop nosuch", 1, "there is no backup run nosuch"},
        {"restore --drop '..\\BACKUP'", 1, "there is no backup run ..\\BACKUP"},
        {"restore --drop", 2, "--drop RUN"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.arguments);
        const CliRun drop = cli(refusal.arguments);
        EXPECT_EQ(drop.status, refusal.status);
        EXPECT_THAT(drop.err, HasSubstr(refusal.said));
        EXPECT_EQ(ListBackupRuns("C:\\QUORIN").size(), 2u);
    }

    const CliRun drop = cli("restore --drop " + run);
    EXPECT_EQ(drop.status, 0) << drop.err;
    EXPECT_THAT(drop.err, HasSubstr("backup run " + run + " discarded"));
    const std::vector<std::string> left = ListBackupRuns("C:\\QUORIN");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left.front(), run);
    EXPECT_FALSE(fs::exists(machine.HostPath(dropped.folder())));
    // The top folder on D: goes too, as the dropped run was the only one with files there.
    EXPECT_FALSE(fs::exists(machine.HostPath("D:\\.quorin-backup")));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\TOOLS\\Tool.exe")));  // discarded, not put back
    EXPECT_TRUE(fs::exists(machine.HostPath(kept.folder())));
    EXPECT_THAT(cli("status").out, HasSubstr("backup runs: 1, holding 1 entries"));
}

}  // namespace
