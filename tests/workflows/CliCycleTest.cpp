// The whole cycle through quorin-cli, a separate process as a user runs it: status, save, an
// installation, find, delete (asked, dry, refused, confirmed), on the files the window uses.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ChangeRecordBytes.h"
#include "CliMachineTest.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using CliCycleTest = CliMachineTest;

// The expected end state is taken before the installation, less existing.txt: the installation
// removes that file and the delete has no copy to bring back. Each later step is then checked both
// by its own output and by what status names as the next step.
TEST_F(CliCycleTest, SaveFindAndAConfirmedDeleteGiveBackTheMachine) {
    EXPECT_THAT(Run("status").out, HasSubstr("next: save"));
    HostTree expected = Drive();
    expected.erase("DATA/existing.txt");

    const CliRun save = Run("save");
    ASSERT_EQ(save.status, 0) << save.err;
    EXPECT_THAT(save.err, HasSubstr("System wird gesichert: Das System wird gesichert."));
    // The save must copy the user profile as it was, since this copy describes the state before
    // the installation.
    EXPECT_EQ(ReadProfile(machine, "C:\\QUORIN\\OS2SAVE.INI"), kUserProfileBefore);
    EXPECT_THAT(Run("status").out, HasSubstr("next: find"));

    const Installation installed = Install(machine);
    const CliRun find = Run("find");
    ASSERT_EQ(find.status, 0) << find.err;
    const auto sections = Sections(find.out);
    EXPECT_EQ(sections.at("Config.Sys"), installed.configLines);
    EXPECT_EQ(sections.at("USER.INI"), installed.applications);
    std::set<std::string> fileLines = installed.newEntries;
    fileLines.insert("gelöscht : c:\\data\\existing.txt");  // removed entries follow the new
    EXPECT_EQ(sections.at("Dateisystem"), fileLines);
    // Sections are compared as sets, which lose the order, so the order is checked on the raw
    // text: the last new entry must come before the first removed one.
    EXPECT_LT(find.out.rfind("neu : "), find.out.find("gelöscht : "));
    EXPECT_LT(find.out.find("[Config.Sys]"), find.out.find("[USER.INI]"));
    EXPECT_LT(find.out.find("[USER.INI]"), find.out.find("[Dateisystem]"));
    EXPECT_THAT(Run("status").out, HasSubstr("next: delete"));

    // A dry run and a run nobody can answer change nothing.
    const HostTree installedDrive = Drive();
    const CliRun dry = Run("delete --dry-run");
    EXPECT_EQ(dry.status, 0) << dry.err;
    // The dry run lists just the new entries. The removed file that find printed is absent,
    // because there is nothing there to delete.
    EXPECT_EQ(Sections(dry.out).at("Dateisystem"), installed.newEntries);
    // Without --yes and with nobody to answer, the question counts as refused and the exit status
    // is 1.
    const CliRun unasked = Run("delete");
    EXPECT_EQ(unasked.status, 1);
    EXPECT_THAT(unasked.err, HasSubstr("nothing was deleted"));
    // The compared tree includes the program directory, so the work files there must also be
    // unchanged, byte for byte.
    EXPECT_THAT(Differences(installedDrive, Drive()), IsEmpty());
    // Six work files in the program directory plus DIFF.INI make seven, so both runs left the
    // cycle ready for the real delete.
    EXPECT_EQ(WorkFilesPresent(machine).size(), 7u);

    const CliRun confirmed = Run("delete --yes");
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_THAT(confirmed.err, HasSubstr("Lösche Datei : c:\\newapp\\bin\\app.exe\n"));
    // An empty result also proves that CONFIG.SYS has its old bytes back. The user profile is left
    // out of the tree, so the next line compares it by content.
    EXPECT_THAT(Differences(expected, Drive()), IsEmpty());
    EXPECT_EQ(ReadProfile(machine, kUserProfile), kUserProfileBefore);
    // The delete takes the link in NEWAPP but must not follow it to the file outside the drive.
    EXPECT_TRUE(fs::exists(OutsideTarget(machine)));
    EXPECT_THAT(WorkFilesPresent(machine), IsEmpty());
    EXPECT_THAT(Run("status").out, HasSubstr("next: save"));
}

// With snapshots of version 11, find prints the files the installation rewrote as changed, and a
// confirmed delete leaves them as they are.
TEST_F(CliCycleTest, ChangedFilesArePrintedAndNeverDeleted) {
    // The version is changed before the save, so that the snapshot and the later find both work
    // with 11. Just the program directory's settings file is altered; the one in the current
    // directory keeps 10.
    ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
    settings["Program"]["Version"] = U16Le(11);
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    ASSERT_EQ(Run("save").status, 0);
    const Installation installed = Install(machine);
    machine.WriteHostFile("C:\\DATA\\letter.txt", "rewritten by the installation");

    const CliRun find = Run("find");
    ASSERT_EQ(find.status, 0) << find.err;
    const std::set<std::string> files = Sections(find.out).at("Dateisystem");
    EXPECT_TRUE(files.contains("geändert : c:\\DATA\\letter.txt"));
    EXPECT_TRUE(files.contains("geändert : c:\\CONFIG.SYS"));
    // Membership is tested instead of equality, because the list also holds the changed and
    // removed files.
    for (const std::string& entry : installed.hostSpelledEntries) {
        EXPECT_TRUE(files.contains(entry)) << entry;
    }

    const CliRun confirmed = Run("delete --yes");
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_THAT(confirmed.err, HasSubstr("Lösche Datei : c:\\NEWAPP\\BIN\\App.exe\n"));
    EXPECT_THAT(confirmed.err, ::testing::Not(HasSubstr("Lösche Datei : c:\\DATA\\letter.txt")));
    EXPECT_EQ(machine.ReadHostFile("C:\\DATA\\letter.txt"), "rewritten by the installation");
}

// Two failures: a find with no save before it, and a delete whose CONFIG.SAV has gone. The second
// is partial: CONFIG.SYS keeps the installation's lines, yet the new files are still removed and
// the exit status is 1.
TEST_F(CliCycleTest, AStepThatMeetsAnErrorSaysSoAndExitsNonZero) {
    const CliRun find = Run("find");
    EXPECT_EQ(find.status, 1);
    EXPECT_THAT(find.err, HasSubstr("CONFIG.SAV"));

    ASSERT_EQ(Run("save").status, 0);
    Install(machine);
    ASSERT_EQ(Run("find").status, 0);
    fs::remove(machine.HostPath("C:\\QUORIN\\CONFIG.SAV"));
    const std::string installedConfig = machine.ReadHostFile("C:\\CONFIG.SYS");
    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 1);
    EXPECT_THAT(deleted.err, HasSubstr("Fehler beim Überschreiben der Datei CONFIG.SYS !"));
    EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), installedConfig);
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\NEWAPP")));
}

// A changes file with a damaged record is acted on not at all: a path cut at a zero byte inside
// it would name the folder above the entry.
TEST_F(CliCycleTest, ADamagedChangesFileDeletesNothing) {
    ASSERT_EQ(Run("save").status, 0);
    Install(machine);
    ASSERT_EQ(Run("find").status, 0);
    // The length is given because a plain literal would end at the zero byte: 7 characters of
    // c:\data, the zero and 5 of x.exe make 13. Cut at the zero, the path would name the existing
    // folder c:\data.
    const std::string path("c:\\data\0x.exe", 13);
    // The bad record goes behind the intact ones, so the test shows that good records in front of
    // it are not acted on either.
    machine.WriteHostFile(
        "C:\\QUORIN\\diffdata.dat",
        machine.ReadHostFile("C:\\QUORIN\\diffdata.dat") + ChangeRecordBytes('n', path));
    // Taken after the damage, so the refused runs may not even rewrite the changes file.
    const HostTree installedDrive = Drive();

    for (const char* arguments : {"delete --yes", "delete --dry-run"}) {
        SCOPED_TRACE(arguments);
        const CliRun refused = Run(arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err, HasSubstr("DIFFDATA.DAT cannot be read"));
        EXPECT_THAT(refused.out, IsEmpty());
    }
    EXPECT_THAT(Differences(installedDrive, Drive()), IsEmpty());
}

// A delete with Backup on is followed by two restores: the first meets a file in its way and
// restores the others, the second finishes once the way is clear.
TEST_F(CliCycleTest, WithBackupOnRestorePutsBackWhatTheWayAllowsAndReportsTheRest) {
    ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
    settings["Erweitert"] = {{"Backup", U32Le(1)}};
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    ASSERT_EQ(Run("save").status, 0);
    Install(machine);
    ASSERT_EQ(Run("find").status, 0);
    // The machine outside the program directory, where the work files and the backups live.
    const auto outside = [this] {
        HostTree tree = Drive();
        // Drops the QUORIN folder and all below it by testing whether the relative path starts
        // with that name. Work files and backups change with each step and would hide the
        // comparison that matters.
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind("QUORIN", 0) == 0; });
        return tree;
    };
    const HostTree installedDrive = outside();
    ASSERT_EQ(Run("delete --yes").status, 0);
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\NEWAPP")));

    const CliRun list = Run("restore --list");
    EXPECT_EQ(list.status, 0) << list.err;
    // The counts follow from Install: four files under NEWAPP, its link and the two files in
    // APPS\OLD make 7; NEWAPP, BIN and PLUGINS are the 3 folders.
    EXPECT_THAT(list.out,
                ::testing::MatchesRegex("[0-9]{8}-[0-9]{6}  files 7, folders 3, applications 2, "
                                        "CONFIG.SYS yes, [0-9]+ bytes\n"));

    // The literal holds doubled backslashes, and the message below shows single ones reaching the
    // program. The path leads to a folder outside the backups, which must not be accepted as a
    // run.
    const CliRun elsewhere = Run("restore ..\\\\..\\\\DATA");
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_THAT(elsewhere.err, HasSubstr("there is no backup run ..\\..\\DATA"));

    // An installation made again meanwhile put a new file where a kept one was.
    machine.WriteHostFile("C:\\NEWAPP\\README.TXT", "new");
    // One refused file makes the exit status 1 but does not stop the restore of the others.
    const CliRun refused = Run("restore");
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.out,
                HasSubstr("refused file: c:\\NEWAPP\\README.TXT: exists; not replaced\n"));
    EXPECT_THAT(refused.out, HasSubstr("restored file: c:\\NEWAPP\\BIN\\App.exe\n"));
    EXPECT_EQ(machine.ReadHostFile("C:\\NEWAPP\\README.TXT"), "new");

    fs::remove(machine.HostPath("C:\\NEWAPP\\README.TXT"));
    // The refused file must have stayed in the backup, or this second run could not bring it back.
    const CliRun rest = Run("restore");
    EXPECT_EQ(rest.status, 0) << rest.out << rest.err;
    EXPECT_THAT(Differences(installedDrive, outside()), IsEmpty());
    // A run that has been restored completely disappears from the list, so a further restore has
    // nothing to do and fails.
    EXPECT_EQ(Run("restore --list").out, "");
    EXPECT_EQ(Run("restore").status, 1) << "nothing left to restore";
}

}  // namespace
