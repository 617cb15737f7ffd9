// quorin-cli config and profile on a fixture machine after a simulated installation: the save
// made CONFIG.SAV and OS2SAVE.INI, then the installation added lines to CONFIG.SYS and an
// application to OS2.INI (with os2ini, as another program would).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"

namespace {

using namespace std::string_literals;

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class FindChangesCliTest : public ::testing::Test {
  protected:
    FindChangesCliTest() {
        WriteSettingsFiles(machine);
        WriteLiveProfiles(machine, {{"PM_Workplace", {{"Folder", Sz("C:\\DESKTOP")}}}});
        machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", machine.ReadHostFile("C:\\CONFIG.SYS"));
        machine.WriteHostFile("C:\\QUORIN\\OS2SAVE.INI", machine.ReadHostFile("C:\\OS2\\OS2.INI"));
    }

    // Runs a program in the machine's current directory, on the machine's drive table.
    ProgramRun Run(const std::string& program, const std::vector<std::string>& arguments) {
        std::string command = "cd '" + machine.cwd() +
                              "' && OS2_DRIVES='C:=" + machine.DriveFolder('C') +
                              "' OS2_BOOTDRIVE=C '" + program + "'";
        for (const std::string& argument : arguments) {
            command += " '" + argument + "'";
        }
        command += " >run.out 2>run.err; echo $? >run.status";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return {std::stoi(machine.ReadHostFile("run.status")), machine.ReadHostFile("run.out"),
                machine.ReadHostFile("run.err")};
    }
    ProgramRun RunCli(const std::string& command) { return Run(QUORIN_CLI_PATH, {command}); }

    void Install() {
        std::string config = machine.ReadHostFile("C:\\CONFIG.SYS");
        config += "SET NEWAPP=C:\\NEWAPP\r\nDEVICE=C:\\NEWAPP\\NEWAPP.SYS\r\n";
        machine.WriteHostFile("C:\\CONFIG.SYS", config);
        const std::string userProfile = machine.HostPath("C:\\OS2\\OS2.INI");
        ASSERT_EQ(Run(OS2INI_PATH, {"set", userProfile, "NewApp", "Path", "C:\\NEWAPP"}).exitCode,
                  0);
        ASSERT_EQ(
            Run(OS2INI_PATH, {"set", "--hex", userProfile, "NewApp", "Flags", "01 00"}).exitCode,
            0);
    }

    FixtureMachine machine;
};

TEST_F(FindChangesCliTest, ConfigPrintsTheAddedLines) {
    Install();
    const ProgramRun run = RunCli("config");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "DEVICE=C:\\NEWAPP\\NEWAPP.SYS\nSET NEWAPP=C:\\NEWAPP\n");
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\CONFIG.DIF"),
              "DEVICE=C:\\NEWAPP\\NEWAPP.SYS\0SET NEWAPP=C:\\NEWAPP\0"s);
}

TEST_F(FindChangesCliTest, ProfilePrintsTheChangesFileAsOs2IniDumps) {
    Install();
    const ProgramRun run = RunCli("profile");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "[NewApp]\n  Path = \"C:\\NEWAPP\"\n  Flags = hex: 01 00\n");
    EXPECT_EQ(run.out, Run(OS2INI_PATH, {"dump", machine.HostPath("DIFF.INI")}).out);
}

// Names and text in a profile may hold any byte but zero: printed, their control characters are
// escaped, as every name quorin-cli prints.
TEST_F(FindChangesCliTest, ControlCharactersOfApplicationsKeysAndTextAreEscaped) {
    ASSERT_EQ(Run(OS2INI_PATH, {"set", machine.HostPath("C:\\OS2\\OS2.INI"), "Evil\x1b[2J", "K\aey",
                                "v\xc2\x9b"})
                  .exitCode,
              0);
    const ProgramRun profile = RunCli("profile");
    EXPECT_EQ(profile.exitCode, 0) << profile.err;
    EXPECT_EQ(profile.out, "[Evil\\x1B[2J]\n  K\\x07ey = \"v\\xC2\\x9B\"\n");

    ASSERT_EQ(RunCli("snapshot").exitCode, 0);
    const ProgramRun find = RunCli("find");
    EXPECT_EQ(find.exitCode, 0) << find.err;
    EXPECT_NE(find.out.find("[USER.INI]\nEvil\\x1B[2J\n"), std::string::npos) << find.out;
    EXPECT_EQ(find.out.find('\x1b'), std::string::npos) << find.out;
}

TEST_F(FindChangesCliTest, NothingInstalledPrintsNothing) {
    for (const char* command : {"config", "profile"}) {
        const ProgramRun run = RunCli(command);
        EXPECT_EQ(run.exitCode, 0) << command << ": " << run.err;
        EXPECT_EQ(run.out, "") << command;
    }
}

struct FailureCase {
    const char* name;
    const char* command;
    const char* damagedFile;  // replaced by bytes that are no profile; nullptr: CONFIG.SAV removed
    const char* boxLine;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const FailureCase kFailureCases[] = {
    {"ConfigWithoutSavedCopy", "config", nullptr,
     "Quorin Kelno: Folgende Datei kann nicht geöffnet werden : C:\\QUORIN\\CONFIG.SAV\n"},
    {"ProfileWithDamagedUserProfile", "profile", "C:\\OS2\\OS2.INI",
     "Quorin Kelno: Fehler beim Lesen aus der USER.INI !\n"},
    {"ProfileWithDamagedSavedCopy", "profile", "C:\\QUORIN\\OS2SAVE.INI",
     "Quorin Kelno: Fehler beim Öffnen der Profildatei !\n"},
};

class CliFailureTest : public FindChangesCliTest,
                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CliFailureTest, ShowsTheBoxOnStandardErrorAndFails) {
    const FailureCase& c = GetParam();
    Install();
    if (c.damagedFile != nullptr) {
        machine.WriteHostFile(c.damagedFile, "no profile");
    } else {
        std::filesystem::remove(machine.HostPath("C:\\QUORIN\\CONFIG.SAV"));
    }
    const ProgramRun run = RunCli(c.command);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.boxLine), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A result that cannot be written is no success, though the window shows no box for it: the
// command fails and names the file. A folder in the file's place stands for a full disk.
TEST_F(FindChangesCliTest, AResultThatCannotBeWrittenFailsNamingTheFile) {
    const struct {
        const char* command;
        const char* file;
        const char* line;
    } cases[] = {
        {"config", "C:\\QUORIN\\CONFIG.DIF",
         "quorin-cli: C:\\QUORIN\\CONFIG.DIF cannot be written\n"},
        {"profile", "DIFF.INI", "quorin-cli: DIFF.INI cannot be written\n"},
    };
    Install();
    for (const auto& c : cases) {
        machine.Mkdir(c.file);
        const ProgramRun run = RunCli(c.command);
        EXPECT_EQ(run.exitCode, 1) << c.command;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(" done:"), std::string::npos) << run.err;
    }
}

// The find runs the same comparisons and fails the same way, after the scan has run.
TEST_F(FindChangesCliTest, FindFailsNamingAResultThatCannotBeWritten) {
    Install();
    ASSERT_EQ(RunCli("snapshot").exitCode, 0);
    machine.Mkdir("C:\\QUORIN\\CONFIG.DIF");
    const ProgramRun run = RunCli("find");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("quorin-cli: C:\\QUORIN\\CONFIG.DIF cannot be written\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find(" done:"), std::string::npos) << run.err;
}

}  // namespace
