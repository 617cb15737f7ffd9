// The directory walker on real folders of a fixture machine: walk order, masks, the "\os2"
// switch, which directories are descended into, and host trees that could lead a walk astray.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "TestTree.h"
#include "filesystem/DirectoryListing.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/UpperLevels.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The paths a walk still has to give, appended to `paths`.
std::vector<std::string> Rest(EntryWalk& walk, std::vector<std::string> paths = {}) {
    while (const DirEntry* entry = walk.Next()) {
        paths.emplace_back(entry->path);
    }
    return paths;
}

std::vector<std::string> WalkPaths(std::string_view directory, ULONG mask) {
    EntryWalk walk = WalkDirectory(directory, mask);
    return Rest(walk);
}

// The entry of the folder `name` in a listing, or none.
const DirectoryListing::Entry* EntryNamed(const DirectoryListing& listing, std::string_view name) {
    const auto found = std::find_if(
        listing.entries.begin(), listing.entries.end(),
        [&](const DirectoryListing::Entry& entry) { return listing.Name(entry) == name; });
    return found == listing.entries.end() ? nullptr : &*found;
}

class WalkTest : public ::testing::Test {
  protected:
    void File(std::string_view os2Path) const { MakeEntry(machine, os2Path); }
    void Dir(std::string_view os2Path) const { machine.Mkdir(os2Path); }
    std::string Host(std::string_view os2Path) const { return machine.HostPath(os2Path); }

    FixtureMachine machine;
};

// The order the walk gives, the snapshot reader checks and the merge relies on, with the first
// difference at every position (inside and across the eight-byte steps of the comparison).
TEST(WalkOrderTest, TheFirstDifferingByteDecidesWithBackslashFirstAndAPrefixFirst) {
    const std::string path = "c:\\abcdefghijklmnopqrstu";
    EXPECT_FALSE(WalkOrderLess(path, path));
    for (std::size_t at = 0; at < path.size(); ++at) {
        SCOPED_TRACE(at);
        std::string backslash = path;
        backslash[at] = '\\';
        std::string highByte = path;
        highByte[at] = '\xff';
        const std::string prefix = path.substr(0, at);
        if (path[at] != '\\') {
            EXPECT_TRUE(WalkOrderLess(backslash, path));
            EXPECT_FALSE(WalkOrderLess(path, backslash));
        }
        EXPECT_TRUE(WalkOrderLess(path, highByte));
        EXPECT_FALSE(WalkOrderLess(highByte, path));
        EXPECT_TRUE(WalkOrderLess(prefix, path));
        EXPECT_FALSE(WalkOrderLess(path, prefix));
    }
}

TEST_F(WalkTest, SortsEachDirectoryByLoweredBytesAndFollowsADirectoryWithItsContents) {
    for (const char* name : {"C:\\t\\B.TXT", "C:\\t\\a.txt", "C:\\t\\_x", "C:\\t\\1"}) {
        File(name);
    }
    Dir("C:\\t\\Sub");
    File("C:\\t\\Sub\\Z");
    Dir("C:\\t\\Sub\\Empty");
    EXPECT_THAT(WalkPaths("c:\\t", kFullScanMask),
                ElementsAre("c:\\t\\1", "c:\\t\\_x", "c:\\t\\a.txt", "c:\\t\\b.txt", "c:\\t\\sub",
                            "c:\\t\\sub\\empty", "c:\\t\\sub\\z"));
}

// Names that share their first eight bytes, or end within them, order as whole byte strings.
TEST_F(WalkTest, NamesSharingALongPrefixSortByTheirWholeBytes) {
    for (const char* name : {"abcdefgh", "abcdefghi", "abcdefg", "abcdefgh.x", "abcdefgi",
                             "ABCDEFGHJ", "abcdefgh\xE9", "abcdefgh-"}) {
        File(std::string("C:\\p\\") + name);
    }
    EXPECT_THAT(WalkPaths("c:\\p", kFullScanMask),
                ElementsAre("c:\\p\\abcdefg", "c:\\p\\abcdefgh", "c:\\p\\abcdefgh-",
                            "c:\\p\\abcdefgh.x", "c:\\p\\abcdefghi", "c:\\p\\abcdefghj",
                            "c:\\p\\abcdefgh\xE9", "c:\\p\\abcdefgi"));
}

TEST_F(WalkTest, ADirectoryComesWithItsContentsBeforeAFileThatSortsBelowThem) {
    Dir("C:\\w\\a");
    File("C:\\w\\a\\x.txt");
    File("C:\\w\\a.txt");
    File("C:\\w\\b");
    EXPECT_THAT(WalkPaths("c:\\w", kFullScanMask),
                ElementsAre("c:\\w\\a", "c:\\w\\a\\x.txt", "c:\\w\\a.txt", "c:\\w\\b"));
}

TEST_F(WalkTest, TheWalkedDirectoryIsKeptAsGivenAndADriveRootHasNoDots) {
    File("C:\\T\\One");
    EXPECT_THAT(WalkPaths("C:\\T", kFullScanMask), ElementsAre("C:\\T\\one"));
    EXPECT_THAT(WalkPaths("c:", kFullScanMask),
                ElementsAre("c:\\config.sys", "c:\\os2", "c:\\quorin", "c:\\t", "c:\\t\\one"));
}

struct MaskCase {
    const char* name;
    ULONG mask;
    std::vector<std::string> expected;
};

class WalkMaskTest : public WalkTest, public ::testing::WithParamInterface<MaskCase> {};

// One folder with every kind of entry: a plain file, a dot-file, a FIFO (system), a symbolic link,
// a directory with a file, a read-only directory (0x11) with a file, a dot-directory. A name
// beginning with '.' is an ordinary entry: Linux has no hidden attribute.
TEST_P(WalkMaskTest, AdmitsWhatTheMaskAsksFor) {
    File("C:\\m\\plain");
    File("C:\\m\\.hidden");
    ASSERT_EQ(mkfifo(Host("C:\\m\\fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("plain", Host("C:\\m\\link").c_str()), 0);
    Dir("C:\\m\\dir");
    File("C:\\m\\dir\\inner");
    Dir("C:\\m\\locked");
    File("C:\\m\\locked\\inner");
    ASSERT_EQ(chmod(Host("C:\\m\\locked").c_str(), 0555), 0);
    Dir("C:\\m\\.hiddendir");
    File("C:\\m\\.hiddendir\\inner");
    EXPECT_THAT(WalkPaths("c:\\m", GetParam().mask), ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, WalkMaskTest,
    ::testing::Values(MaskCase{"FullScanFindsFilesSystemFilesDirectoriesAndDotNames",
                               kFullScanMask,
                               {"c:\\m\\.hidden", "c:\\m\\.hiddendir", "c:\\m\\.hiddendir\\inner",
                                "c:\\m\\dir", "c:\\m\\dir\\inner", "c:\\m\\fifo", "c:\\m\\link",
                                "c:\\m\\locked", "c:\\m\\locked\\inner", "c:\\m\\plain"}},
                      MaskCase{"QuickScanFindsDirectoriesOnly",
                               kQuickScanMask,
                               {"c:\\m\\.hiddendir", "c:\\m\\dir", "c:\\m\\locked"}},
                      MaskCase{"SystemDirectoryMaskLeavesOutSystemEntries",
                               kSystemDirectoryMask,
                               {"c:\\m\\.hidden", "c:\\m\\.hiddendir", "c:\\m\\.hiddendir\\inner",
                                "c:\\m\\dir", "c:\\m\\dir\\inner", "c:\\m\\link", "c:\\m\\locked",
                                "c:\\m\\locked\\inner", "c:\\m\\plain"}},
                      MaskCase{"FilesOnlyMaskFindsOrdinaryFilesOfOneLevel",
                               kFilesOnlyMask,
                               {"c:\\m\\.hidden", "c:\\m\\link", "c:\\m\\plain"}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST_F(WalkTest, ReportsTheAttributesOfTheSearchAndDescendsIntoReadOnlyDirectories) {
    Dir("C:\\a\\locked");
    File("C:\\a\\locked\\inner");
    ASSERT_EQ(chmod(Host("C:\\a\\locked").c_str(), 0555), 0);
    Dir("C:\\a\\open");
    std::vector<std::pair<std::string, ULONG>> entries;
    EntryWalk walk = WalkDirectory("c:\\a", kFullScanMask);
    while (const DirEntry* entry = walk.Next()) {
        entries.emplace_back(entry->path, entry->attributes);
    }
    using Entry = std::pair<std::string, ULONG>;
    EXPECT_THAT(entries, ElementsAre(Entry{"c:\\a\\locked", FILE_DIRECTORY | FILE_READONLY},
                                     Entry{"c:\\a\\locked\\inner", FILE_NORMAL},
                                     Entry{"c:\\a\\open", FILE_DIRECTORY}));
}

struct WalkedFolderCase {
    ULONG attributes;
    bool walked;
};

// Every folder is walked into, whatever its read-only, hidden or archived bit, but a mount point
// (a folder with FILE_SYSTEM): what lies on another file system is no installation's.
TEST(WalkedFolderTest, EveryFolderButAMountPoint) {
    const WalkedFolderCase cases[] = {
        {FILE_DIRECTORY, true},
        {FILE_DIRECTORY | FILE_READONLY, true},
        {FILE_DIRECTORY | FILE_HIDDEN, true},
        {FILE_DIRECTORY | FILE_ARCHIVED, true},
        {FILE_DIRECTORY | FILE_READONLY | FILE_HIDDEN | FILE_ARCHIVED, true},
        {FILE_DIRECTORY | FILE_SYSTEM, false},
        {FILE_DIRECTORY | FILE_SYSTEM | FILE_READONLY, false},
        {FILE_NORMAL, false},
        {FILE_READONLY, false},
        {FILE_SYSTEM, false},
    };
    for (const WalkedFolderCase& c : cases) {
        EXPECT_EQ(IsWalkedFolder(c.attributes), c.walked) << "attributes " << c.attributes;
    }
}

struct ReadOnlyCase {
    const char* name;
    const char* walked;
    ULONG mask;
    std::vector<std::string> expected;
};

class ReadOnlyFolderWalkTest : public WalkTest,
                               public ::testing::WithParamInterface<ReadOnlyCase> {};

// Read-only folders, nested, and one named OS2 (which switches quick mode to its files): each is
// walked with everything below it, in walk order, whether helpers read ahead (from the top) or the
// walk runs on one thread (below a folder).
TEST_P(ReadOnlyFolderWalkTest, ListsTheirContentsInWalkOrder) {
    for (const char* file :
         {"C:\\ro\\Locked\\File.txt", "C:\\ro\\Locked\\Inner\\deep.txt",
          "C:\\ro\\Locked\\Inner\\Down\\x", "C:\\ro\\OS2\\CMD.EXE", "C:\\ro\\OS2\\DLL\\PM.DLL"}) {
        File(file);
    }
    for (const char* folder : {"C:\\ro\\Locked\\Inner\\Down", "C:\\ro\\Locked\\Inner",
                               "C:\\ro\\Locked", "C:\\ro\\OS2\\DLL", "C:\\ro\\OS2"}) {
        ASSERT_EQ(chmod(Host(folder).c_str(), 0555), 0);
    }
    EXPECT_THAT(WalkPaths(GetParam().walked, GetParam().mask),
                ElementsAreArray(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, ReadOnlyFolderWalkTest,
    ::testing::Values(
        ReadOnlyCase{"FullScan",
                     "c:\\ro",
                     kFullScanMask,
                     {"c:\\ro\\locked", "c:\\ro\\locked\\file.txt", "c:\\ro\\locked\\inner",
                      "c:\\ro\\locked\\inner\\deep.txt", "c:\\ro\\locked\\inner\\down",
                      "c:\\ro\\locked\\inner\\down\\x", "c:\\ro\\os2", "c:\\ro\\os2\\cmd.exe",
                      "c:\\ro\\os2\\dll", "c:\\ro\\os2\\dll\\pm.dll"}},
        ReadOnlyCase{"QuickScan",
                     "c:\\ro",
                     kQuickScanMask,
                     {"c:\\ro\\locked", "c:\\ro\\locked\\inner", "c:\\ro\\locked\\inner\\down",
                      "c:\\ro\\os2", "c:\\ro\\os2\\cmd.exe", "c:\\ro\\os2\\dll",
                      "c:\\ro\\os2\\dll\\pm.dll"}},
        ReadOnlyCase{
            "FullScanBelowAReadOnlyFolder",
            "c:\\ro\\locked",
            kFullScanMask,
            {"c:\\ro\\locked\\file.txt", "c:\\ro\\locked\\inner", "c:\\ro\\locked\\inner\\deep.txt",
             "c:\\ro\\locked\\inner\\down", "c:\\ro\\locked\\inner\\down\\x"}},
        ReadOnlyCase{"QuickScanBelowAReadOnlyFolder",
                     "c:\\ro\\locked",
                     kQuickScanMask,
                     {"c:\\ro\\locked\\inner", "c:\\ro\\locked\\inner\\down"}}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

TEST_F(WalkTest, AnOs2DirectorySwitchesToMask49ForItselfAndEverythingBelow) {
    for (const char* dir : {"C:\\s\\OS2\\DLL", "C:\\s\\os2x", "C:\\s\\other"}) {
        Dir(dir);
    }
    for (const char* file :
         {"C:\\s\\OS2\\CMD.EXE", "C:\\s\\OS2\\.hidden", "C:\\s\\OS2\\DLL\\PM.DLL",
          "C:\\s\\os2x\\file", "C:\\s\\other\\file"}) {
        File(file);
    }
    ASSERT_EQ(mkfifo(Host("C:\\s\\OS2\\DLL\\pipe").c_str(), 0644), 0);
    EXPECT_THAT(
        WalkPaths("c:\\s", kQuickScanMask),
        ElementsAre("c:\\s\\os2", "c:\\s\\os2\\.hidden", "c:\\s\\os2\\cmd.exe", "c:\\s\\os2\\dll",
                    "c:\\s\\os2\\dll\\pm.dll", "c:\\s\\os2x", "c:\\s\\other"));
    // The switch compares the path as given, so an upper-case OS2 from a caller does not count.
    EXPECT_THAT(WalkPaths("C:\\S\\OS2", kQuickScanMask), ElementsAre("C:\\S\\OS2\\dll"));
    EXPECT_THAT(WalkPaths("c:\\s\\os2", kQuickScanMask),
                ElementsAre("c:\\s\\os2\\.hidden", "c:\\s\\os2\\cmd.exe", "c:\\s\\os2\\dll",
                            "c:\\s\\os2\\dll\\pm.dll"));
}

TEST_F(WalkTest, NothingToListGivesNoEntries) {
    Dir("C:\\empty");
    EXPECT_THAT(WalkPaths("c:\\empty", kFullScanMask), IsEmpty());
    EXPECT_THAT(WalkPaths("c:\\missing", kFullScanMask), IsEmpty());
    EXPECT_THAT(WalkPaths("q:", kFullScanMask), IsEmpty());
    EXPECT_EQ(EntryWalk().Next(), nullptr);
}

// Directories whose names differ only in case share one lowered path; each is walked from its
// own host folder, so neither hides the other's contents.
TEST_F(WalkTest, DirectoriesDifferingOnlyInCaseAreEachWalkedFromTheirOwnFolder) {
    Dir("C:\\c\\Data");
    File("C:\\c\\Data\\upper");
    Dir("C:\\c\\data");
    File("C:\\c\\data\\lower");
    const std::vector<std::string> paths = WalkPaths("c:\\c", kFullScanMask);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], "c:\\c\\data");
    EXPECT_EQ(paths[2], "c:\\c\\data");
    EXPECT_THAT((std::vector<std::string>{paths[1], paths[3]}),
                ::testing::UnorderedElementsAre("c:\\c\\data\\upper", "c:\\c\\data\\lower"));
}

TEST_F(WalkTest, LinksAreListedButNeverFollowedSoLoopsAndOutsideTargetsAddNothing) {
    Dir("C:\\l\\sub");
    File("C:\\l\\sub\\f");
    ASSERT_EQ(symlink(".", Host("C:\\l\\sub\\loop").c_str()), 0);
    ASSERT_EQ(symlink("/", Host("C:\\l\\outside").c_str()), 0);
    ASSERT_EQ(symlink(Host("C:\\l").c_str(), Host("C:\\l\\sub\\up").c_str()), 0);
    EXPECT_THAT(WalkPaths("c:\\l", kFullScanMask),
                ElementsAre("c:\\l\\outside", "c:\\l\\sub", "c:\\l\\sub\\f", "c:\\l\\sub\\loop",
                            "c:\\l\\sub\\up"));
}

TEST_F(WalkTest, NamesThatAreNotUtf8AndPathsBeyond260BytesAreWalkedWhole) {
    File(std::string("C:\\n\\caf\xE9-\xFF\xFE.TXT"));
    std::string deep = "C:\\n";
    std::string expectedDeep = "c:\\n";
    const std::string segment(60, 'D');
    for (int level = 0; level < 6; ++level) {
        deep += "\\" + segment;
        expectedDeep += "\\" + std::string(60, 'd');
        Dir(deep);
    }
    File(deep + "\\End");
    const std::vector<std::string> paths = WalkPaths("c:\\n", kFullScanMask);
    ASSERT_EQ(paths.size(), 8u);
    EXPECT_EQ(paths.front(), std::string("c:\\n\\caf\xE9-\xFF\xFE.txt"));
    EXPECT_EQ(paths.back(), expectedDeep + "\\end");
    EXPECT_GT(paths.back().size(), 370u);
}

TEST_F(WalkTest, ADirectoryRemovedAfterItsParentWasListedIsListedWithoutContents) {
    Dir("C:\\r\\first");
    Dir("C:\\r\\second");
    File("C:\\r\\second\\gone");
    DirectoryListing parent;
    ListDirectory(parent, "c:\\r", "c:\\r", kFullScanMask);
    ASSERT_EQ(parent.entries.size(), 2u);
    std::filesystem::remove_all(Host("C:\\r\\second"));

    DirectoryListing first;
    ListSubdirectory(first, parent, parent.entries[0]);
    EXPECT_TRUE(first.entries.empty());
    // The listing of the first folder is reused: nothing of it may be left over.
    File("C:\\r\\first\\stale");
    ListSubdirectory(first, parent, parent.entries[0]);
    ASSERT_EQ(first.entries.size(), 1u);
    ListSubdirectory(first, parent, parent.entries[1]);
    EXPECT_EQ(first.path, "c:\\r\\second");
    EXPECT_TRUE(first.entries.empty());
    EXPECT_TRUE(first.names.empty());
}

// Helpers read subtrees ahead while the walk consumes one; where the top has few folders, they
// share out the folders a few levels further down. Whatever the shape of the tree, the entries
// must come out exactly as a walk on one thread gives them.
TEST_F(WalkTest, SubtreesReadAheadComeOutInTheSameOrderAsOneThreadWalksThem) {
    // `folders` folders below `top`, each with files and a folder two levels deep.
    const auto wide = [this](const std::string& top, int folders) {
        for (int i = 0; i < 3 * folders; ++i) {
            const std::string base = top + "\\Sub" + std::to_string(i % folders);
            File(base + "\\File" + std::to_string(i) + ".TXT");
            File(base + "\\deeper\\more\\x" + std::to_string(i));
        }
    };
    struct Shape {
        const char* folder;
        std::function<void(const std::string&)> make;
        std::size_t splitDepth;
        std::size_t subtrees;
    };
    const Shape shapes[] = {
        {"C:\\several",
         [&](const std::string& root) {
             for (const char* top : {"B", "a", "a.x", "Zed", "_u"}) {
                 wide(root + "\\" + top, 7);
             }
             File(root + "\\plain.txt");
         },
         1, 35},
        {"C:\\lone",
         [&](const std::string& root) {
             wide(root + "\\Only", 40);
             File(root + "\\z.txt");
         },
         1, 40},
        {"C:\\chain",
         [&](const std::string& root) {
             wide(root + "\\a\\b\\c", 10);
             File(root + "\\a\\b\\side.txt");
         },
         4, 10},  // the split goes no deeper than four levels
        {"C:\\system",
         [&](const std::string& root) {
             wide(root + "\\OS2\\Dll", 20);
             wide(root + "\\Apps", 20);
             for (const char* folder : {"\\OS2\\Dll\\Sub0", "\\Apps\\Sub0"}) {
                 ASSERT_EQ(mkfifo(Host(root + folder + "\\pipe").c_str(), 0600), 0);
             }
         },
         2, 40},
        {"C:\\dominant",
         [&](const std::string& root) {
             // One folder holds most of the tree: its helper shares the rest of it once the
             // other helper has run out of folders.
             for (int i = 0; i < 33; ++i) {
                 File(root + "\\small" + std::to_string(i) + "\\file");
             }
             const std::string name(100, 'n');
             for (int i = 0; i < 3000; ++i) {
                 File(root + "\\Big\\Sub" + std::to_string(i % 30) + "\\" + name +
                      std::to_string(i));
             }
         },
         0, 34},
        {"C:\\large",
         [&](const std::string& root) {
             // The folders below the top would hold over 4 MiB of names: they are not read
             // ahead, and the split stays at the top.
             wide(root + "\\Small", 4);
             machine.Mkdir(root + "\\Huge");
             const std::string huge = Host(root + "\\Huge");
             for (int i = 0; i < 16000; ++i) {
                 const std::string name = std::to_string(i) + std::string(240, 'n');
                 std::ofstream(huge + "/" + name).put('x');
             }
         },
         0, 2},
    };
    DirectoryListing drive;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.folder);
        shape.make(shape.folder);
        const std::string walked = "c:\\" + std::string(shape.folder).substr(3);
        const UpperLevels upper = UpperLevels::Read(walked, kFullScanMask);
        EXPECT_EQ(upper.splitDepth(), shape.splitDepth);
        EXPECT_EQ(upper.subtrees().size(), shape.subtrees);

        ListDirectory(drive, "c:", "c:", kFullScanMask);
        const DirectoryListing::Entry* top = EntryNamed(drive, walked.substr(3));
        ASSERT_NE(top, nullptr);
        EntryWalk sequential = WalkListing(drive, *top);
        EXPECT_EQ(WalkPaths(walked, kFullScanMask), Rest(sequential));
    }
}

// A helper whose subtree turns out large shares the rest of it; wherever the walk stands then,
// the entries still come in the order of a walk on one thread.
TEST_F(WalkTest, AWalkSharedHalfwayGivesTheRestInTheSameOrder) {
    for (int i = 0; i < 60; ++i) {
        const std::string base = "C:\\big\\Sub" + std::to_string(i % 6);
        File(base + "\\File" + std::to_string(i));
        File(base + "\\Deep" + std::to_string(i % 4) + "\\more\\x" + std::to_string(i));
    }
    DirectoryListing drive;
    ListDirectory(drive, "c:", "c:", kFullScanMask);
    const DirectoryListing::Entry* big = EntryNamed(drive, "big");
    ASSERT_NE(big, nullptr);
    EntryWalk sequential = WalkListing(drive, *big);
    const std::vector<std::string> alone = Rest(sequential);
    ASSERT_EQ(alone.size(), 6u + 60 + 12 + 12 + 60);

    for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{3},
                                     std::size_t{40}, alone.size() - 2, alone.size()}) {
        SCOPED_TRACE(before);
        std::vector<std::string> shared;
        EntryWalk walk = WalkListing(drive, *big);
        const DirEntry* entry = nullptr;
        while (shared.size() < before && (entry = walk.Next()) != nullptr) {
            shared.emplace_back(entry->path);
        }
        walk.ShareRemainder(2);
        EXPECT_EQ(Rest(walk, std::move(shared)), alone);
    }
    // Left right after sharing, the walk ends its helpers before the listings they read go (the
    // sanitizer builds check).
    EntryWalk left = WalkListing(drive, *big);
    ASSERT_NE(left.Next(), nullptr);
    left.ShareRemainder(2);
    ASSERT_NE(left.Next(), nullptr);
}

TEST_F(WalkTest, ASystemEntryIsWalkedOutsideTheSystemDirectoryOnlyWhateverTheSplit) {
    Dir("C:\\s\\OS2\\Dll");
    Dir("C:\\s\\Apps");
    ASSERT_EQ(mkfifo(Host("C:\\s\\OS2\\Dll\\pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(Host("C:\\s\\Apps\\pipe").c_str(), 0600), 0);
    EXPECT_THAT(WalkPaths("c:\\s", kFullScanMask),
                ElementsAre("c:\\s\\apps", "c:\\s\\apps\\pipe", "c:\\s\\os2", "c:\\s\\os2\\dll"));
}

TEST_F(WalkTest, AWalkLeftEarlyEndsItsHelpers) {
    for (int i = 0; i < 20; ++i) {
        File("C:\\t\\d" + std::to_string(i) + "\\f");
    }
    EntryWalk walk = WalkDirectory("c:\\t", kFullScanMask);
    const DirEntry* first = walk.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, "c:\\t\\d0");
    // Leaving here must neither hang nor leave a helper running (the sanitizer builds check).
}

}  // namespace
