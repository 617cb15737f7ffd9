// Clearing attributes and deleting one file, on a fixture machine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "FixtureMachine.h"
#include "ScriptedPresenter.h"
#include "resources/StringTable.h"
#include "workflows/AttributeReset.h"
#include "workflows/ForceDelete.h"

namespace {

namespace fs = std::filesystem;

// Follows links, so for a link the answer is about its target. A path that cannot be examined
// counts as not writable, so a false result alone does not prove the file is still there.
bool Writable(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

class AttributeResetTest : public ::testing::Test {
  protected:
    // Two read-only files are set up: one in C:\APP, and one beside the drive's folder that is
    // reached only through C:\APP\link. Both start at 0444, so a change to either shows as a
    // gained write bit.
    AttributeResetTest() {
        RegisterProgramStrings();
        machine.WriteHostFile("C:\\APP\\locked.txt", "x");
        // The mode is set after the content is written, because an ordinary user could not write
        // to a file that is already 0444.
        chmod(machine.HostPath("C:\\APP\\locked.txt").c_str(), 0444);
        fs::create_directories(machine.root() + "/outside");
        std::ofstream(machine.root() + "/outside/target") << "y";
        chmod((machine.root() + "/outside/target").c_str(), 0444);
        fs::create_symlink(machine.root() + "/outside/target", machine.HostPath("C:\\APP\\link"));
    }

    FixtureMachine machine;
    ScriptedPresenter script;
    ScopedPresenter presenter{script};
};

TEST_F(AttributeResetTest, NothingIsDoneWithoutAPathOrACheckLength) {
    EXPECT_EQ(ResetFileAttributes("", 5), FALSE);
    EXPECT_EQ(ResetFileAttributes("C:\\APP\\locked.txt", 0), FALSE);
    EXPECT_FALSE(Writable(machine.HostPath("C:\\APP\\locked.txt")));
}

TEST_F(AttributeResetTest, AReadOnlyFileBecomesWritableAndALinksTargetIsLeftAlone) {
    // The upper-case spelling must still find locked.txt.
    EXPECT_EQ(ResetFileAttributes("C:\\APP\\LOCKED.TXT", 18), TRUE);
    EXPECT_TRUE(Writable(machine.HostPath("C:\\APP\\locked.txt")));
    // Success is reported for the link although the file behind it keeps its mode, which the next
    // line checks on the target's own path.
    EXPECT_EQ(ResetFileAttributes("C:\\APP\\link", 11), TRUE);
    EXPECT_FALSE(Writable(machine.root() + "/outside/target"));
    EXPECT_EQ(ResetFileAttributes("C:\\APP\\missing", 14), FALSE);
}

TEST_F(AttributeResetTest, ForceDeleteTakesAReadOnlyFileQuietlyAndReportsWhatItCannotTake) {
    const HWND owner = 0x1234;
    EXPECT_EQ(ForceDeleteFile(owner, "C:\\APP\\locked.txt"), 1);
    EXPECT_EQ(ForceDeleteFile(owner, "C:\\APP\\link"), 1);
    EXPECT_TRUE(script.Boxes().empty());
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\APP\\locked.txt")));
    EXPECT_TRUE(fs::exists(machine.root() + "/outside/target"));

    // A single name of 300 characters is longer than the 255 bytes Linux file systems usually
    // allow, so this delete fails on the name itself.
    const std::string longPath = "C:\\APP\\" + std::string(300, 'm');
    // Three different failures: a file already deleted above, a folder, and the overlong name.
    // Each gives 0 and one box, and the long path must appear in its box uncut.
    for (const std::string& path :
         {std::string("C:\\APP\\locked.txt"), std::string("C:\\APP"), longPath}) {
        EXPECT_EQ(ForceDeleteFile(owner, path), 0);
    }
    const std::vector<RecordedBox> boxes = script.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].request.text,
              "Folgende Datei kann nicht gelöscht werden : C:\\APP\\locked.txt");
    EXPECT_EQ(boxes[1].request.text, "Folgende Datei kann nicht gelöscht werden : C:\\APP");
    EXPECT_EQ(boxes[2].request.text, "Folgende Datei kann nicht gelöscht werden : " + longPath);
    for (const RecordedBox& box : boxes) {
        EXPECT_EQ(box.request.caption, "QuorinNuvel");
        EXPECT_EQ(box.request.style, 64u);
        EXPECT_EQ(box.request.owner, owner);
    }
    EXPECT_TRUE(fs::exists(machine.HostPath("C:\\APP")));
}

}  // namespace
