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

TEST(RestoreCliTest, WhatStaysInTheRunIsNamedAndTheExitStatusSaysSo) {
    const struct {
        const char* name;
        const char* line;     // of the manifest as the delete wrote it
        const char* damaged;  // what is left of it
        int status;
        const char* said;  // on standard output
        bool runStays;
    } cases[] = {
        {"a line lost", "file 00002 00 c:\\TOOLS\\More.txt\n", "", 1,
         "\\000\\00002: no manifest line names it\n", true},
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
        ASSERT_TRUE(backup.KeepFile("c:\\tools\\tool.exe"));
        ASSERT_TRUE(backup.KeepFile("c:\\tools\\more.txt"));
        const std::string manifest = backup.folder() + "\\MANIFEST";
        std::string text = machine.ReadHostFile(manifest);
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
            EXPECT_TRUE(fs::exists(machine.HostPath(backup.folder() + "\\000\\00002")));
        }
    }
}

TEST(RestoreCliTest, ARunThatHoldsNothingGoesWithAWord) {
    FixtureMachine machine;
    WriteCycleSettings(machine);
    machine.WriteHostFile("C:\\QUORIN\\BACKUP\\20261216-120000\\MANIFEST", "");
    const CliRun list = RunQuorinCli(machine, "restore --list");
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "20261216-120000  files 0, folders 0, applications 0, CONFIG.SYS no\n");

    const CliRun restore = RunQuorinCli(machine, "restore");
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_THAT(restore.err,
                HasSubstr("restore done: backup run 20261216-120000 held nothing to put back; "
                          "removed"));
    EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
}

}  // namespace
