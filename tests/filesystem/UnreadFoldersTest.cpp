// Folders that a walk cannot read: the walk goes on without them, and the snapshot or scan that met
// them still completes but warns once, listing the first few paths and the count.
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "TestTree.h"
#include "WorkerHarness.h"
#include "core/Notifications.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"
#include "filesystem/UnreadFolders.h"
#include "platform/pm/MessageBox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kProgramDirectory = "c:\\quorin";
constexpr const char* kSnapshotTail =
    "Ihr Inhalt fehlt in DIRDATA.DAT. Die Suche nach Veränderungen meldet ihn möglicherweise als "
    "neu, obwohl er alt ist.";
constexpr const char* kScanTail =
    "Ihr Inhalt wurde nicht verglichen. Einträge darunter werden möglicherweise als neu gemeldet, "
    "obwohl sie alt sind, oder als gelöscht, obwohl sie bestehen.";

struct TextCase {
    const char* name;
    std::vector<std::string> added;  // in the order the walk's helpers add them
    UnreadFoldersRun run;
    std::string text;
};

class UnreadFoldersTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(UnreadFoldersTextTest, ListsTheFirstInWalkOrderAndCountsAll) {
    UnreadFolders unread;
    for (const std::string& path : GetParam().added) {
        unread.Add(path);
    }
    EXPECT_EQ(UnreadFoldersText(unread, GetParam().run), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadFoldersTextTest,
    ::testing::Values(
        TextCase{"OneFolderOfASnapshot",
                 {"c:\\data\\locked"},
                 UnreadFoldersRun::Snapshot,
                 std::string("1 Verzeichnis konnte nicht gelesen werden :\nc:\\data\\locked\n") +
                     kSnapshotTail},
        // Walk order, not byte order: c:\a\z comes before c:\a.b; control bytes are escaped.
        TextCase{"SevenFoldersOfAScanInAnyOrder",
                 {"c:\\g", "c:\\a.b", "c:\\e", "c:\\a\\z", "c:\\f", "c:\\b\x1b[2J", "c:\\a"},
                 UnreadFoldersRun::Scan,
                 std::string("7 Verzeichnisse konnten nicht gelesen werden :\n"
                             "c:\\a\nc:\\a\\z\nc:\\a.b\nc:\\b\\x1B[2J\nc:\\e\n"
                             "... und 2 weitere\n") +
                     kScanTail}),
    [](const auto& info) { return info.param.name; });

TEST(UnreadFoldersTest, NothingSkippedShowsNoBox) {
    WorkerHarness harness;
    UnreadFolders unread;
    WarnOfUnreadFolders(harness.window(), unread, UnreadFoldersRun::Snapshot);
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

// The text the worker's one warning box shows; fails when there is not exactly one box, or it
// is not the warning.
std::string WarningText(const WorkerHarness& harness) {
    const std::vector<RecordedBox> boxes = harness.Boxes();
    if (boxes.size() != 1) {
        return "boxes: " + std::to_string(boxes.size());
    }
    const MessageBoxRequest& box = boxes.front().request;
    EXPECT_EQ(box.caption, "Quorin Kelno");
    EXPECT_EQ(box.style, MB_OK | MB_WARNING | MB_MOVEABLE);
    return box.text;
}

// A drive with one folder that no path can name, in a tree that otherwise does not change.
class UnreadFolderRunTest : public ::testing::Test {
  protected:
    UnreadFolderRunTest() {
        MakeEntry(machine, "C:\\apps\\tool.exe");
        MakeEntry(machine, "C:\\zeta\\last.txt");
    }

    FixtureMachine machine;
    FolderBeyondPathLimit deep{machine, "c:\\deep", "hidden"};
    WorkerHarness harness;
};

TEST_F(UnreadFolderRunTest, SnapshotWarnsOnceAndStillRecordsEverythingElse) {
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 4),
                            WMU_SAVE_DONE));
    EXPECT_EQ(WarningText(harness), "1 Verzeichnis konnte nicht gelesen werden :\n" +
                                        deep.walkedPath() + "\n" + kSnapshotTail);
    const std::vector<std::string> paths =
        SnapshotPaths(machine.ReadHostFile("C:\\QUORIN\\DIRDATA.DAT").substr(12));
    EXPECT_EQ(paths.back(), "c:\\zeta\\last.txt");  // the walk went on past the folder
    EXPECT_THAT(paths, ::testing::Contains(deep.walkedPath()));
}

TEST_F(UnreadFolderRunTest, ScanOfTheUnchangedTreeWarnsOnceAndFindsNothing) {
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 4),
                            WMU_SAVE_DONE));
    MakeEntry(machine, "C:\\apps\\new.exe");
    WorkerHarness scan;
    ASSERT_TRUE(
        scan.Run(ScanForChanges, scan.Job(kProgramDirectory, kFullScanMask, 4), WMU_ANALYSIS_DONE));
    EXPECT_EQ(WarningText(scan), "1 Verzeichnis konnte nicht gelesen werden :\n" +
                                     deep.walkedPath() + "\n" + kScanTail);
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\diffdata.dat"),
              ChangeRecord('n', "c:\\apps\\new.exe"));
    EXPECT_EQ(scan.Posted().back(), "done");
}

TEST_F(UnreadFolderRunTest, QuickScanCountsANewFolderWhoseFilesCannotBeListed) {
    ASSERT_TRUE(harness.Run(SnapshotFileSystem,
                            harness.Job(kProgramDirectory, kQuickScanMask, 4, 1), WMU_SAVE_DONE));
    // New since the snapshot, and beyond the limit: the quick scan's listing of its files fails.
    FolderBeyondPathLimit added{machine, "c:\\added", "newapp"};
    WorkerHarness scan;
    ASSERT_TRUE(scan.Run(ScanForChanges, scan.Job(kProgramDirectory, kQuickScanMask, 4, 1),
                         WMU_ANALYSIS_DONE));
    const std::string text = WarningText(scan);
    EXPECT_THAT(text, ::testing::StartsWith("2 Verzeichnisse konnten nicht gelesen werden :\n" +
                                            added.walkedPath() + "\n"));
}

// A folder its owner may write but not read, as another user's private folder is to an ordinary
// user: not read-only, so the walk enters it, and cannot list it. Root reads it anyway, so this
// runs only where the mode takes effect (the path-limit cases above cover root).
TEST(UnreadFolderPermissionTest, AFolderWithoutReadPermissionIsListedInTheWarning) {
    FixtureMachine machine;
    MakeEntry(machine, "C:\\data\\Locked\\secret.txt");
    const std::string locked = machine.HostPath("C:\\data\\Locked");
    ASSERT_EQ(chmod(locked.c_str(), 0300), 0);
    struct Restore {
        std::string path;
        ~Restore() { chmod(path.c_str(), 0755); }
    } restore{locked};
    if (access(locked.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "the user reads folders without permissions (root)";
    }
    WorkerHarness harness;
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 4),
                            WMU_SAVE_DONE));
    EXPECT_EQ(WarningText(harness), std::string("1 Verzeichnis konnte nicht gelesen werden :\n"
                                                "c:\\data\\locked\n") +
                                        kSnapshotTail);
}

}  // namespace
