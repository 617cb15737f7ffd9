// Where quorin-cli runs, as a new user meets it: refused outside a program directory without
// leaving anything behind, `init` making an empty folder of a drive a program directory that the
// other commands then work in, and warnings about drives without a folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "TestTree.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Every entry below a host folder, hidden ones included.
std::vector<std::string> EntriesBelow(const std::string& folder) {
    // Paths are taken relative to `folder` and at any depth, so an empty result means that nothing
    // at all was left there. The order is the iterator's own, which the standard leaves
    // unspecified.
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.push_back(entry.path().lexically_relative(folder).string());
    }
    return entries;
}

// Binary mode keeps every byte as it is, since the text is compared with the copy that `init` puts
// into the program directory.
std::string SourceHelpFile() {
    std::ifstream file(QUORIN_HELP_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class CliHomeTest : public ::testing::Test {
  protected:
    // Only D: has to be described; C: is there without it, and Drives() asks the machine for the
    // folders of both.
    CliHomeTest() : machine({.drives = {{.letter = 'D', .fileSystem = "FAT"}}}) {}

    // Gives the value for OS2_DRIVES: entries of the form LETTER:=FOLDER, optionally followed by a
    // comma and the file system, with semicolons between them. It ends without a semicolon, so a
    // test can append another drive as ";B:=" and a folder.
    std::string Drives() const {
        return "C:=" + machine.DriveFolder('C') + ";D:=" + machine.DriveFolder('D') + ",FAT";
    }
    // Runs in a folder of the machine given by its OS/2 path (made when missing).
    CliRun RunIn(std::string_view os2Folder, const std::string& arguments) const {
        // The folder has to exist before the run, because the shell command begins with a `cd`
        // into it and starts quorin-cli only if that succeeds.
        machine.Mkdir(os2Folder);
        return RunQuorinCli(machine, arguments, {machine.HostPath(os2Folder), Drives()});
    }

    FixtureMachine machine;
};

TEST_F(CliHomeTest, WithoutSettingsFileEveryCommandRefusesAndCreatesNothing) {
    // All four commands run in the same folder, so the listing after each run would also show what
    // an earlier command left behind.
    for (const char* command : {"snapshot", "scan", "config", "profile"}) {
        SCOPED_TRACE(command);
        const CliRun run = RunIn("C:\\SOMEWHERE", command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("no QUORIN.INI in " + machine.HostPath("C:\\SOMEWHERE")));
        EXPECT_THAT(run.err, HasSubstr(CliDataHome(machine) + "/quorin/drive_c/QUORIN"));
        EXPECT_THAT(run.err, HasSubstr("quorin-cli init"));
        // "Fehler" is what the program path reads as when a settings file lacks it (see the next
        // test). Without any settings file the run must stop before it gets that far.
        EXPECT_THAT(run.err, Not(HasSubstr("Fehler")));
        EXPECT_THAT(EntriesBelow(machine.HostPath("C:\\SOMEWHERE")), IsEmpty());
    }
}

TEST_F(CliHomeTest, ASettingsFileWithoutProgramPathIsRefusedInsteadOfUsingFehler) {
    machine.Mkdir("C:\\HALF");
    // The file exists but has no "Path" application, so the refusal for a missing QUORIN.INI does
    // not apply and the run gets as far as looking at the program path.
    WriteProfile(machine, "C:\\HALF\\QUORIN.INI", {{"Program", {{"Version", U16Le(10)}}}});
    const CliRun run = RunIn("C:\\HALF", "scan");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("the program directory \"Fehler\""));
    // A scan that went on would complain about the snapshot file instead, so its name must not
    // turn up. The two checks below make sure that nothing was created relative to the current
    // folder either.
    EXPECT_THAT(run.err, Not(HasSubstr("DIRDATA.DAT")));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\HALF\\Fehler")));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\HALF\\DIFF.INI")));
}

TEST_F(CliHomeTest, InitMakesAProgramDirectoryThatTheScanThenLeavesOut) {
    // The drive list mixes a small letter without a colon and a capital with one; both spellings
    // have to be accepted.
    const CliRun init = RunIn("C:\\Tools\\Quorin", "init --drives c,D:");
    ASSERT_EQ(init.status, 0) << init.err;
    EXPECT_THAT(init.err, HasSubstr("init done: c:\\tools\\quorin is a program directory"));
    // Compared as a vector, so the order in which the applications stand in the file counts as
    // well.
    EXPECT_EQ(ReadProfileApplications(machine, "C:\\Tools\\Quorin\\QUORIN.INI"),
              (std::vector<std::string>{"Path", "Program", "Optionen", "Erweitert"}));
    // "Drivemap" has one bit per drive, counted from A: as bit 0. C: is bit 2 (4) and D: is bit 3
    // (8), which together make 0x0C. The program path is stored in lower case although the folder
    // was made as C:\Tools\Quorin.
    const ProfileMap expected = {{"Path", {{"programPath", Sz("c:\\tools\\quorin")}}},
                                 {"Program", {{"Version", U16Le(11)}}},
                                 {"Optionen",
                                  {{"Askfordelete", U32Le(1)},
                                   {"Quickscan", U32Le(0)},
                                   {"Drivemap", U32Le(0x0C)},
                                   {"Delete", U32Le(0)},
                                   {"Alldrives", U32Le(0)}}},
                                 // Backup on: a delete in a new program directory can be undone.
                                 {"Erweitert", {{"Backup", U32Le(1)}}}};
    EXPECT_EQ(ReadProfile(machine, "C:\\Tools\\Quorin\\QUORIN.INI"), expected);
    EXPECT_EQ(machine.ReadHostFile("C:\\Tools\\Quorin\\Quorin.HLP"), SourceHelpFile());

    // The whole cycle in the new program directory, on both selected drives.
    MakeEntry(machine, "D:\\GAMES\\OLD.EXE");
    // The order of steps makes the difference that the scan reports: OLD.EXE exists when the
    // snapshot is taken and is removed afterwards, while NEW.EXE is made only after it.
    const CliRun snapshot = RunIn("C:\\Tools\\Quorin", "snapshot");
    ASSERT_EQ(snapshot.status, 0) << snapshot.err;
    EXPECT_THAT(snapshot.err, Not(HasSubstr("warning")));
    MakeEntry(machine, "D:\\GAMES\\NEW.EXE");
    fs::remove(machine.HostPath("D:\\GAMES\\OLD.EXE"));
    const CliRun scan = RunIn("C:\\Tools\\Quorin", "scan");
    ASSERT_EQ(scan.status, 0) << scan.err;
    // Version 11: the names as the host spells them.
    EXPECT_EQ(scan.out, "neu : d:\\GAMES\\NEW.EXE\ngelöscht : d:\\GAMES\\OLD.EXE\n");
    EXPECT_THAT(scan.err, HasSubstr("scan done: 1 new entries, 1 removed entries"));
}

// One refused `init`. In the cases below, status 1 goes with a folder that cannot become a program
// directory, and status 2 with wrong arguments.
struct InitRefusal {
    const char* name;
    const char* folder;  // OS/2 path of the folder init runs in; "" for one outside every drive
    const char* arguments;
    int status;
    const char* says;
};

// WithParamInterface adds GetParam() to the existing fixture, which is already a Test and must not
// derive from it a second time.
class InitRefusalTest : public CliHomeTest, public ::testing::WithParamInterface<InitRefusal> {};

TEST_P(InitRefusalTest, RefusesAndLeavesTheFolderAsItWas) {
    const InitRefusal& refusal = GetParam();
    MakeEntry(machine, "C:\\FULL\\README.TXT");
    // An empty OS/2 path cannot be translated by HostPath, so that case uses the fixture's current
    // directory. For the same reason the test calls RunQuorinCli itself instead of RunIn.
    const std::string folder =
        refusal.folder[0] == '\0' ? machine.cwd() : machine.HostPath(refusal.folder);
    // Both the listing and the `cd` of the command need an existing folder; for one that is
    // already there this does nothing.
    fs::create_directories(folder);
    const std::vector<std::string> before = EntriesBelow(folder);
    const CliRun run = RunQuorinCli(machine, refusal.arguments, {folder, Drives()});
    EXPECT_EQ(run.status, refusal.status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(refusal.says));
    EXPECT_EQ(EntriesBelow(folder), before);
}

// The table from Drives() holds C: and D: only, hence the refusal of E:. "CD" is refused because
// each item between commas is a single drive, so it does not mean C and D.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitRefusalTest,
    ::testing::Values(
        InitRefusal{"NotEmpty", "C:\\FULL", "init", 1, "is not empty"},
        InitRefusal{"DriveRoot", "D:\\", "init", 1, "the root of a drive"},
        InitRefusal{"OutsideTheDrives", "", "init", 1, "lies on no drive"},
        InitRefusal{"DriveNotInTable", "C:\\NEW", "init --drives C,E", 2, "E: is not in"},
        InitRefusal{"FloppyDrive", "C:\\NEW", "init --drives A", 2, "not a drive from C to Z"},
        InitRefusal{"TwoLettersInOne", "C:\\NEW", "init --drives CD", 2, "not a drive"},
        InitRefusal{"UnknownOption", "C:\\NEW", "init --drive C", 2, "only --drives"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliHomeTest, DrivesWithoutFolderAreNamedWithTheirFolder) {
    // `init` has to run while D: still has its folder; removing the folder afterwards leaves D:
    // selected in the settings, which is the state to be warned about.
    ASSERT_EQ(RunIn("C:\\Q", "init --drives C,D").status, 0);
    fs::remove_all(machine.DriveFolder('D'));
    // This folder is never created. B: is added to the drive table and also passed as the boot
    // drive, so its warning is separate from the one for selected drives.
    const std::string missingBoot = machine.root() + "/drive_b";
    const CliRun run = RunQuorinCli(
        machine, "config", {machine.HostPath("C:\\Q"), Drives() + ";B:=" + missingBoot, 'B'});
    EXPECT_THAT(run.err, HasSubstr("warning: drive D: is selected, but its folder " +
                                   machine.DriveFolder('D') + " does not exist"));
    EXPECT_THAT(run.err, HasSubstr("warning: the boot drive B: has no folder " + missingBoot));
    EXPECT_THAT(run.err, Not(HasSubstr("drive C:")));
}

}  // namespace
