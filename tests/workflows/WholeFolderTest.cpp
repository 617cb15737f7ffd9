// A new folder confirmed with everything it holds goes whole: one rename into the backup, or one
// pass like `rm -rf`; where the host shows it holding anything that was not confirmed, entry by
// entry as ever. Through quorin-cli, with names as the host spells them (version 11).
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliMachineTest.h"

namespace fs = std::filesystem;

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

struct WholeFolderCase {
    const char* name;
    bool backup;
};

class WholeFolderTest : public CliMachineTest,
                        public ::testing::WithParamInterface<WholeFolderCase> {
  protected:
    WholeFolderTest() {
        ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
        settings["Program"]["Version"] = U16Le(11);
        if (GetParam().backup) {
            settings["Erweitert"] = {{"Backup", U32Le(1)}};
        }
        WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    }

    // A tree with what real installers leave: nested and read-only folders, a link out of the
    // drive and one to a folder, case twins, a dot-folder.
    void InstallTree() const {
        machine.WriteHostFile("C:\\TOOL\\bin\\tool", "program");
        machine.WriteHostFile("C:\\TOOL\\lib\\Twin.txt", "upper");
        machine.WriteHostFile("C:\\TOOL\\lib\\twin.txt", "lower");
        machine.WriteHostFile("C:\\TOOL\\.config\\deep\\er\\settings", "dot");
        machine.WriteHostFile("C:\\TOOL\\locked\\inside.txt", "in a read-only folder");
        const std::string tool = machine.HostPath("C:\\TOOL");
        fs::create_symlink(OutsideTarget(machine), tool + "/outside-link");
        fs::create_symlink("lib", tool + "/lib-link");
        ASSERT_EQ(chmod((tool + "/locked").c_str(), 0555), 0);
    }

    // The drive without the program directory, which the cycle fills.
    HostTree Machine() const {
        HostTree tree = Drive();
        std::erase_if(tree, [](const auto& entry) { return entry.first.starts_with("QUORIN"); });
        return tree;
    }

    std::string Manifest() const {
        const fs::path runs = machine.HostPath("C:\\QUORIN\\BACKUP");
        for (const auto& run : fs::directory_iterator(runs)) {
            return machine.ReadHostFile("C:\\QUORIN\\BACKUP\\" + run.path().filename().string() +
                                        "\\MANIFEST");
        }
        return {};
    }
};

}  // namespace

TEST_P(WholeFolderTest, AFolderHoldingOnlyWhatWasConfirmedGoesWholeAndComesBack) {
    const HostTree before = Machine();
    ASSERT_EQ(Run("save").status, 0);
    InstallTree();
    const HostTree installed = Machine();
    ASSERT_EQ(Run("find").status, 0);

    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_THAT(Differences(before, Machine()), IsEmpty());
    std::ifstream outside(OutsideTarget(machine));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}),
              "a file outside every drive");
    if (!GetParam().backup) {
        return;
    }
    EXPECT_THAT(Manifest(), ContainsRegex("\ntree [0-9]+ 10 c:\\\\TOOL\n"));
    EXPECT_THAT(Manifest(), Not(HasSubstr("file ")));
    const CliRun restored = Run("restore");
    EXPECT_EQ(restored.status, 0) << restored.out << restored.err;
    EXPECT_THAT(Differences(installed, Machine()), IsEmpty());
    struct stat locked {};
    ASSERT_EQ(stat(machine.HostPath("C:\\TOOL\\locked").c_str(), &locked), 0);
    EXPECT_EQ(locked.st_mode & 07777, 0555u);
}

// A file written into the new folder after the find was never confirmed: it stays, with the
// folders that hold it; everything else goes, the other folders still whole.
TEST_P(WholeFolderTest, AFolderHoldingMoreThanWasConfirmedGoesEntryByEntry) {
    ASSERT_EQ(Run("save").status, 0);
    InstallTree();
    ASSERT_EQ(Run("find").status, 0);
    machine.WriteHostFile("C:\\TOOL\\bin\\written-later.log", "not listed");

    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 1) << deleted.err;
    EXPECT_THAT(deleted.err, HasSubstr("kann nicht gelöscht werden : c:\\TOOL\\bin\n"));
    EXPECT_EQ(machine.ReadHostFile("C:\\TOOL\\bin\\written-later.log"), "not listed");
    HostTree left = TreeOf(machine.HostPath("C:\\TOOL"));
    EXPECT_THAT(
        left, ::testing::ElementsAre(::testing::Pair("bin", "dir"),
                                     ::testing::Pair("bin/written-later.log", "file:not listed")));
    if (GetParam().backup) {
        EXPECT_THAT(Manifest(), HasSubstr("tree "));
        EXPECT_THAT(Manifest(), Not(ContainsRegex("\ntree [0-9]+ 10 c:\\\\TOOL\n")));
    }
}

INSTANTIATE_TEST_SUITE_P(Deletes, WholeFolderTest,
                         ::testing::Values(WholeFolderCase{"Plain", false},
                                           WholeFolderCase{"Backup", true}),
                         [](const auto& info) { return info.param.name; });
