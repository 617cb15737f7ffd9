// A name that an installation gave to a file that was there before (a hard link) goes with the
// delete; the older file keeps its content and its read-only mode, which the host keeps once for
// all names of a file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowCycle.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

constexpr const char* kOldFile = "C:\\DATA\\shared.dll";

mode_t ModeOf(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class HardLinkDeleteTest : public ::testing::Test {
  protected:
    // Saves, lets `install` change the machine, finds, selects every new entry and deletes; the
    // boxes other than the delete's questions.
    std::vector<std::string> InstallAndDelete(const std::function<void(FixtureMachine&)>& install) {
        cycle.Command(IDM_SAVE_SYSTEM);
        install(cycle.machine());
        cycle.Command(IDM_FIND_CHANGES);
        WindowCycle::Select(Program().windows.filePage.list,
                            [](const std::string&) { return true; });
        cycle.TakeBoxes();
        cycle.Command(IDM_DELETE_PROGRAM);
        std::vector<std::string> messages;
        for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
            if (box.caption != "Lösche Datei :") {
                messages.push_back(box.caption + " | " + box.text);
            }
        }
        return messages;
    }

    bool Exists(std::string_view os2Path) {
        return fs::exists(fs::symlink_status(cycle.machine().HostPath(os2Path)));
    }

    WindowCycle cycle;
};

class OldFileModeTest : public HardLinkDeleteTest, public ::testing::WithParamInterface<mode_t> {};

TEST_P(OldFileModeTest, TheNewNameGoesAndTheOldFileKeepsItsModeAndContent) {
    const mode_t mode = GetParam();
    FixtureMachine& machine = cycle.machine();
    machine.WriteHostFile(kOldFile, "old library");
    chmod(machine.HostPath(kOldFile).c_str(), mode);

    EXPECT_THAT(InstallAndDelete([](FixtureMachine& m) {
                    m.Mkdir("C:\\NEWAPP");
                    fs::create_hard_link(m.HostPath(kOldFile),
                                         m.HostPath("C:\\NEWAPP") + "/lib.dll");
                }),
                IsEmpty());

    EXPECT_FALSE(Exists("C:\\NEWAPP"));
    EXPECT_EQ(machine.ReadHostFile(kOldFile), "old library");
    EXPECT_EQ(ModeOf(machine.HostPath(kOldFile)), mode);
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyModes, OldFileModeTest, ::testing::Values(0444, 0555, 0440),
                         [](const auto& info) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Mode0%o", info.param);
                             return std::string(name);
                         });

// Both names new: the first goes alone, the last one takes the file with it.
TEST_F(HardLinkDeleteTest, AReadOnlyFileWithTwoNewNamesGoesWhole) {
    EXPECT_THAT(InstallAndDelete([](FixtureMachine& m) {
                    m.WriteHostFile("C:\\NEWAPP\\one.dll", "new library");
                    chmod(m.HostPath("C:\\NEWAPP\\one.dll").c_str(), 0444);
                    fs::create_hard_link(m.HostPath("C:\\NEWAPP\\one.dll"),
                                         m.HostPath("C:\\NEWAPP") + "/two.dll");
                }),
                IsEmpty());
    EXPECT_FALSE(Exists("C:\\NEWAPP"));
}

}  // namespace
