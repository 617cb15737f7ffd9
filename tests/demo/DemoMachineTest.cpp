// The demo machine a newcomer starts on, and the sample installer that gives Quorin something to
// find on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OwnerWindow.h"
#include "core/Settings.h"
#include "demo/DemoMachine.h"
#include "demo/SampleInstall.h"
#include "filesystem/DriveProbe.h"
#include "platform/prf/Profile.h"
#include "platform/prf/ProfileStore.h"

namespace fs = std::filesystem;

namespace {

// Opens in binary mode so that CR LF pairs and code page bytes arrive unchanged. A file that
// cannot be opened reads as an empty string, so a comparison with expected text fails instead of
// throwing.
std::string ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts regular files at any depth and leaves out the folders themselves. The iterator throws if
// the folder does not exist.
std::size_t FilesBelow(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

// Lists the application names in the order the profile holds them. A profile that cannot be opened
// gives an empty list, which the callers' size and name checks then report as a failure.
std::vector<std::string> Applications(const fs::path& profile) {
    std::vector<std::string> names;
    const auto shared = prf::SharedProfile::Open(profile.string(), prf::MissingFile::Fail);
    if (shared) {
        for (const auto& application : shared->Contents().applications) {
            names.push_back(application.name);
        }
    }
    return names;
}

// Gives each test its own root below the temporary folder. The process ID and the test name are
// both in the path, so tests running at the same time in separate processes do not share a
// machine.
class DemoMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("quorin-demo-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same ID may have left. The root is not created
        // again here, so each test starts without one.
        fs::remove_all(root_);
        // The help file lies beside the root, not in it, so removing the root leaves it alone and
        // TearDown has to delete it separately.
        helpFile_ = root_.string() + "-Quorin.HLP";
        std::ofstream(helpFile_) << "help v1";
    }
    void TearDown() override {
        fs::remove_all(root_);
        fs::remove(helpFile_);
    }
    std::string root() const { return root_.string(); }
    fs::path driveC() const { return root_ / "drive_c"; }
    fs::path driveD() const { return root_ / "drive_d"; }

    fs::path root_;
    std::string helpFile_;
};

TEST_F(DemoMachineTest, IsLivedInAndStartsWithoutAnOptionsBox) {
    std::string error;
    ASSERT_TRUE(MakeDemoMachine(root(), helpFile_, &error)) << error;
    // The drive probes and option loading below take drive numbers and OS/2 paths, so the machine
    // must be booted first. The other tests here look at the host folders directly and do without
    // it.
    BootMachine(DemoMachineConfig(root()));

    EXPECT_GE(FilesBelow(driveC() / "OS2"), 300u);
    EXPECT_GE(FilesBelow(driveD()), 30u);
    const std::string config = ReadHost(driveC() / "CONFIG.SYS");
    for (const char* statement : {"IFS=", "LIBPATH=", "DEVICE=", "BASEDEV=", "SET PATH=C:\\OS2;",
                                  "SET USER_INI=", "SET SYSTEM_INI="}) {
        EXPECT_NE(config.find(statement), std::string::npos) << statement;
    }
    const auto user = Applications(driveC() / "OS2" / "OS2.INI");
    EXPECT_GE(user.size(), 10u);
    // The name is compared byte for byte in code page 850, where 0x81 and 0x94 are the two
    // umlauts; a UTF-8 spelling would not match.
    EXPECT_NE(std::find(user.begin(), user.end(), "B\x81rozubeh\x94r"), user.end());
    EXPECT_GE(Applications(driveC() / "OS2" / "OS2SYS.INI").size(), 5u);
    EXPECT_EQ(ReadHost(driveC() / "QUORIN" / "Quorin.HLP"), "help v1");

    std::string fileSystem;
    EXPECT_EQ(IsScannableDrive(3, &fileSystem), 1);  // C:
    EXPECT_EQ(IsScannableDrive(4, &fileSystem), 1);  // D:
    // Still holds the answer of the last call, the one for D:, so this check must come before E:
    // is probed.
    EXPECT_EQ(fileSystem, "FAT");
    EXPECT_EQ(IsScannableDrive(5, &fileSystem), 0);  // E: a CD drive without a medium

    OwnerWindow owner;
    Options options{};
    LoadOptions(owner.get(), options, "C:\\QUORIN");
    EXPECT_TRUE(owner.Boxes().empty());
    // Drive numbers count from 1 for A:, but the map's bits count from 0: C: is drive 3 and bit 2,
    // D: is drive 4 and bit 3, which gives 4 + 8 = 12.
    EXPECT_EQ(options.Drivemap, (1u << 2) | (1u << 3));
    EXPECT_EQ(ReadFormatVersion(owner.get(), "C:\\QUORIN"), 11);  // "Veränderte Dateien erkennen"
}

TEST_F(DemoMachineTest, IsMadeOnceAndResetOnlyOnRequest) {
    ASSERT_TRUE(MakeDemoMachine(root(), helpFile_, nullptr));
    const std::string original = ReadHost(driveC() / "CONFIG.SYS");
    std::ofstream(driveC() / "CONFIG.SYS") << "REM the user's own\r\n";
    std::ofstream(helpFile_) << "help v2";

    // A second call on an existing machine must keep the edited CONFIG.SYS and still bring in the
    // newer help file.
    ASSERT_TRUE(MakeDemoMachine(root(), helpFile_, nullptr));
    EXPECT_EQ(ReadHost(driveC() / "CONFIG.SYS"), "REM the user's own\r\n");
    EXPECT_EQ(ReadHost(driveC() / "QUORIN" / "Quorin.HLP"), "help v2");  // follows the programs

    // Installs something first, so that the reset has a folder on D: to remove as well as an
    // edited file to restore.
    ASSERT_TRUE(InstallSampleProgram(root()).installed);
    std::string error;
    ASSERT_TRUE(ResetDemoMachine(root(), helpFile_, &error)) << error;
    EXPECT_EQ(ReadHost(driveC() / "CONFIG.SYS"), original);
    EXPECT_FALSE(fs::exists(driveD() / "STERNW"));
}

TEST_F(DemoMachineTest, SampleInstallerChangesWhatARealOneDoes) {
    ASSERT_TRUE(MakeDemoMachine(root(), helpFile_, nullptr));
    const std::string configBefore = ReadHost(driveC() / "CONFIG.SYS");

    const SampleInstallResult result = InstallSampleProgram(root());
    ASSERT_TRUE(result.installed) << result.error;
    EXPECT_GE(FilesBelow(driveD() / "STERNW"), 300u);
    const fs::perms licence = fs::status(driveD() / "STERNW" / "LIZENZ.TXT").permissions();
    // A missing owner write permission is how a read-only file looks on the host.
    EXPECT_EQ(licence & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(fs::exists(driveC() / "OS2" / "DLL" / "STWMATH.DLL"));
    EXPECT_FALSE(fs::exists(driveC() / "OS2" / "BITMAP" / "CLOUDS.BMP"));

    const std::string config = ReadHost(driveC() / "CONFIG.SYS");
    // Searching backwards from position 0 can match only at the start, so this tests that the file
    // still begins with the first 20 bytes it had before.
    EXPECT_EQ(config.rfind(configBefore.substr(0, 20), 0), 0u);
    // The closing CR LF ties each text to the end of its line. The third is the tail of a longer
    // line, so it shows the new folder appended behind an entry that was there.
    for (const char* line : {"SET STERNW=D:\\STERNW\r\n", "DEVICE=D:\\STERNW\\STWTIMER.SYS /Q\r\n",
                             "C:\\OS2\\APPS\\DLL;D:\\STERNW\\DLL;\r\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line;
    }
    const auto user = Applications(driveC() / "OS2" / "OS2.INI");
    EXPECT_NE(std::find(user.begin(), user.end(), "Sternwarte"), user.end());
    EXPECT_NE(std::find(user.begin(), user.end(), "Sternwarte:Katalog"), user.end());

    // A second run changes nothing.
    const SampleInstallResult again = InstallSampleProgram(root());
    EXPECT_FALSE(again.installed);
    EXPECT_NE(again.error.find("installed already"), std::string::npos) << again.error;
    // Compares the whole file, so a statement added twice would be noticed.
    EXPECT_EQ(ReadHost(driveC() / "CONFIG.SYS"), config);
}

TEST_F(DemoMachineTest, SampleInstallerRefusesAFolderWithoutDemoMachine) {
    // An empty drive folder alone must not pass for a demo machine, and the refusal must not
    // create drive D: on the way.
    fs::create_directories(root_ / "drive_c");
    const SampleInstallResult result = InstallSampleProgram(root());
    EXPECT_FALSE(result.installed);
    EXPECT_NE(result.error.find("no demo machine"), std::string::npos) << result.error;
    EXPECT_FALSE(fs::exists(driveD()));
}

}  // namespace
