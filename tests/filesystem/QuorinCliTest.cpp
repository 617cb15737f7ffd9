// quorin-cli as a user runs it: a separate process on the machine that OS2_DRIVES describes,
// with the settings file in its current directory and no display.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "TestTree.h"

namespace {

using ::testing::HasSubstr;

class QuorinCliTest : public ::testing::Test {
  protected:
    QuorinCliTest() {
        WriteProfile(machine, "QUORIN.INI", {{"Path", {{"programPath", Sz("C:\\QUORIN")}}}});
        WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI",
                     {{"Program", {{"Version", U16Le(10)}}},
                      {"Optionen",
                       {{"Askfordelete", U32Le(1)},
                        {"Quickscan", U32Le(0)},
                        {"Drivemap", U32Le(4)},
                        {"Delete", U32Le(0)},
                        {"Alldrives", U32Le(0)}}}});
    }

    CliRun Run(const std::string& arguments) const { return RunQuorinCli(machine, arguments); }

    FixtureMachine machine;
};

TEST_F(QuorinCliTest, SnapshotThenScanPrintsEachNewEntryAndExitsZero) {
    const CliRun snapshot = Run("snapshot");
    EXPECT_EQ(snapshot.status, 0) << snapshot.err;
    EXPECT_EQ(snapshot.out, "");
    EXPECT_THAT(snapshot.err, HasSubstr("Analysiere Laufwerk c:\n"));
    EXPECT_THAT(snapshot.err, HasSubstr("snapshot done: C:\\QUORIN\\DIRDATA.DAT\n"));
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\DIRDATA.DAT").substr(0, 2),
              std::string("\x0A\x00", 2));

    MakeEntry(machine, "C:\\APPS\\NEW.EXE");
    const CliRun scan = Run("scan");
    EXPECT_EQ(scan.status, 0) << scan.err;
    // The program directory is stored in upper case, so its work files count like others: the
    // snapshot, which did not exist while it was taken (work files are written under hidden
    // temporary names until complete).
    EXPECT_EQ(scan.out, "neu : c:\\apps\nneu : c:\\apps\\new.exe\nneu : c:\\quorin\\dirdata.dat\n");
    EXPECT_THAT(scan.err, HasSubstr("scan done: 3 new entries"));
}

// With "Version" 11 the snapshot records sizes, times and names as the host spells them, and the
// scan prints a rewritten file as changed and counts it apart from the new ones. The program
// directory, stored in upper case, is matched ignoring case there: its snapshot is no new entry.
TEST_F(QuorinCliTest, AScanOfAVersion11SnapshotPrintsAndCountsChangedEntries) {
    ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
    settings["Program"]["Version"] = U16Le(11);
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    ASSERT_EQ(Run("snapshot").status, 0);
    machine.WriteHostFile("C:\\CONFIG.SYS",
                          machine.ReadHostFile("C:\\CONFIG.SYS") + "SET NEW=1\r\n");
    const CliRun scan = Run("scan");
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.out, "geändert : c:\\CONFIG.SYS\n");
    EXPECT_THAT(scan.err,
                HasSubstr("scan done: 0 new entries, 1 changed entries, 0 removed entries"));
}

TEST_F(QuorinCliTest, AWorkerErrorBecomesOneLineOnStandardErrorAndExitStatusOne) {
    const CliRun scan = Run("scan");
    EXPECT_EQ(scan.status, 1);
    EXPECT_EQ(scan.out, "");
    EXPECT_THAT(scan.err, HasSubstr("Quorin Kelno: Folgende Datei kann nicht geöffnet werden : "
                                    "C:\\QUORIN\\DIRDATA.DAT\n"));
    EXPECT_THAT(scan.err, ::testing::Not(HasSubstr("scan done")));
}

// A name may hold any byte but '/': printed, its control characters are escaped, so it can neither
// forge a line nor reach the terminal as an escape sequence. The work files keep the raw bytes.
TEST_F(QuorinCliTest, ControlCharactersInPrintedNamesAreEscaped) {
    ASSERT_EQ(Run("snapshot").status, 0);
    const std::string name = "evil\nneu : pmshell.exe\x1b[31m\x7f\xc2\x9b";
    MakeEntry(machine, "C:\\" + name);
    const CliRun scan = Run("scan");
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_EQ(scan.out,
              "neu : c:\\evil\\x0Aneu : pmshell.exe\\x1B[31m\\x7F\\xC2\\x9B\n"
              "neu : c:\\quorin\\dirdata.dat\n");
    EXPECT_NE(machine.ReadHostFile("C:\\QUORIN\\diffdata.dat").find("c:\\" + name),
              std::string::npos);
}

// A box that quotes a name shows it escaped too; the box's own line breaks stay.
TEST_F(QuorinCliTest, NamesInMessageBoxesAreEscaped) {
    WriteProfile(machine, "QUORIN.INI", {{"Path", {{"programPath", Sz("C:\\Q\x1b[2J")}}}});
    machine.Mkdir("C:\\Q\x1b[2J");
    const CliRun scan = Run("scan");
    EXPECT_EQ(scan.status, 1);
    EXPECT_THAT(scan.err, HasSubstr("Quorin Kelno: Folgende Datei kann nicht geöffnet werden : "
                                    "C:\\Q\\x1B[2J\\DIRDATA.DAT\n"));
    EXPECT_EQ(scan.err.find('\x1b'), std::string::npos) << scan.err;
}

TEST_F(QuorinCliTest, AFolderThatCannotBeReadIsAWarningWithItsNameEscaped) {
    const FolderBeyondPathLimit unread(machine, "c:\\deep", "\x1b[31mx");
    std::string shown = unread.walkedPath();
    shown.replace(shown.find('\x1b'), 1, "\\x1B");
    // The scan leaves the results of a find, which only a forced save replaces.
    for (const char* command : {"snapshot", "scan", "save --force", "find"}) {
        SCOPED_TRACE(command);
        const CliRun run = Run(command);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.err,
                    HasSubstr("Quorin Kelno: 1 Verzeichnis konnte nicht gelesen werden :\n" +
                              shown + "\n"));
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    }
}

TEST_F(QuorinCliTest, UsageOnRequestAndOnWrongUse) {
    const CliRun help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: quorin-cli COMMAND"));
    EXPECT_THAT(help.out, HasSubstr("  snapshot "));
    EXPECT_THAT(help.out, HasSubstr("  scan "));
    EXPECT_EQ(Run("--version").out, "quorin-cli 0.99\n");
    const CliRun unknown = Run("unknown");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "quorin-cli: unknown command 'unknown' (see quorin-cli --help)\n");
    const CliRun extra = Run("scan extra");
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.err, "quorin-cli: 'scan' takes no arguments (see quorin-cli --help)\n");
    EXPECT_EQ(Run("").status, 2);
}

}  // namespace
