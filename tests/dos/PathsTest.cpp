// The one resolver: drive letters, both separators, case-insensitive lookup, confinement.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Files.h"
#include "platform/dos/Paths.h"
#include "platform/dos/detail/Resolve.h"

namespace fs = std::filesystem;

namespace {

// The host name that an OS/2 path resolves to, or the error.
std::string ResolvedName(const char* os2Path) {
    std::string host;
    const APIRET rc = ResolvePath(os2Path, host);
    return rc == NO_ERROR ? fs::path(host).filename().string() : "error " + std::to_string(rc);
}

class Paths : public ::testing::Test {
  protected:
    Paths() {
        for (const char* name :
             {"C:\\ABC", "C:\\abc", "C:\\Abc", "C:\\Sub\\File.txt", "D:\\Data\\x", "Local.txt"}) {
            machine.WriteHostFile(name, "");
        }
        fs::create_directories(machine.root() + "/outside");
        std::ofstream(machine.root() + "/outside/secret") << "secret";
        fs::create_directory_symlink(machine.root() + "/outside", machine.HostPath("C:\\Out"));
        fs::create_directory_symlink(machine.HostPath("C:\\Sub"), machine.HostPath("C:\\In"));
    }

    FixtureMachine machine{FixtureOptions{.drives = {{.letter = 'D'}}}};
};

struct ResolveCase {
    const char* os2Path;
    APIRET rc;
    const char* hostPath;  // as a literal fixture path; nullptr when rc is an error
};

const ResolveCase kResolveCases[] = {
    {"C:\\abc", NO_ERROR, "C:\\abc"},  // the exact case wins
    {"C:\\aBC", NO_ERROR, "C:\\ABC"},  // else the byte-wise smallest match
    {"c:\\SUB\\FILE.TXT", NO_ERROR, "C:\\Sub\\File.txt"},
    {"C:\\Sub\\NewFile.TXT", NO_ERROR, "C:\\Sub\\NewFile.TXT"},  // a new name keeps its case
    {"C:/sub\\\\//file.txt", NO_ERROR, "C:\\Sub\\File.txt"},
    {"C:\\.\\Sub\\.\\file.txt", NO_ERROR, "C:\\Sub\\File.txt"},
    {"C:\\Sub\\..\\abc", NO_ERROR, "C:\\abc"},
    {"c:\\..\\..\\sub\\file.txt", NO_ERROR, "C:\\Sub\\File.txt"},  // ".." stops at the root
    {"c:\\..\\outside\\secret", ERROR_PATH_NOT_FOUND, nullptr},    // never the host's folder
    {"C:", NO_ERROR, "C:"},
    {"C:\\", NO_ERROR, "C:"},
    {"d:data\\X", NO_ERROR, "D:\\Data\\x"},
    {"\\Sub\\file.txt", NO_ERROR, "C:\\Sub\\File.txt"},  // the boot drive: cwd is on no drive
    {"local.TXT", NO_ERROR, "Local.txt"},
    {"..\\..\\Local.txt", NO_ERROR, "Local.txt"},  // ".." stops at the current directory
    {"C:\\Missing\\file.txt", ERROR_PATH_NOT_FOUND, nullptr},
    {"C:\\abc\\file.txt", ERROR_PATH_NOT_FOUND, nullptr},  // a file is no folder
    {"C:\\Out\\secret", ERROR_PATH_NOT_FOUND, nullptr},    // a link on the way is never followed
    {"C:\\In\\File.txt", ERROR_PATH_NOT_FOUND, nullptr},   // not even one that stays inside
    {"C:\\Out", NO_ERROR, "C:\\Out"},                      // the last component is the link itself
    {"Q:\\abc", ERROR_INVALID_DRIVE, nullptr},
};

TEST_F(Paths, ResolvesToTheHostPathInsideTheDrive) {
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(c.os2Path);
        std::string host = "unchanged";
        ASSERT_EQ(ResolvePath(c.os2Path, host), c.rc);
        EXPECT_EQ(host, c.hostPath != nullptr ? machine.HostPath(c.hostPath) : "unchanged");
    }
}

TEST_F(Paths, AZeroByteIsRefusedRatherThanCut) {
    std::string host;
    EXPECT_EQ(ResolvePath(std::string_view("C:\\abc\0\\x", 9), host), ERROR_INVALID_NAME);
}

TEST_F(Paths, RootOfTheCurrentDriveFollowsTheCurrentDirectory) {
    fs::current_path(machine.HostPath("D:\\Data"));
    std::string host;
    ASSERT_EQ(ResolvePath("\\data\\x", host), NO_ERROR);
    EXPECT_EQ(host, machine.HostPath("D:\\Data\\x"));
    ASSERT_EQ(ResolvePath("..\\..\\x", host), NO_ERROR);
    EXPECT_EQ(host, machine.HostPath("D:\\Data\\x"));
}

TEST_F(Paths, CurrentDiskAndDirectoryFollowTheHostsCurrentDirectory) {
    ULONG drive = 0;
    ULONG logical = 0;
    std::string directory = "unchanged";
    // On no drive: the boot drive is current, but the directory lies on none.
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &logical), NO_ERROR);
    EXPECT_EQ(drive, 3u);
    EXPECT_EQ(logical, 0x0Cu);  // C: and D:
    EXPECT_EQ(DosQueryCurrentDir(0, directory), ERROR_PATH_NOT_FOUND);

    machine.Mkdir("D:\\Data\\Deeper");
    fs::current_path(machine.HostPath("D:\\Data\\Deeper"));
    ASSERT_EQ(DosQueryCurrentDisk(&drive, nullptr), NO_ERROR);
    EXPECT_EQ(drive, 4u);
    ASSERT_EQ(DosQueryCurrentDir(0, directory), NO_ERROR);
    EXPECT_EQ(directory, "Data\\Deeper");  // as the host spells it
    EXPECT_EQ(DosQueryCurrentDir(3, directory), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosQueryCurrentDir(17, directory), ERROR_INVALID_DRIVE);

    fs::current_path(machine.HostPath("D:\\"));
    ASSERT_EQ(DosQueryCurrentDir(4, directory), NO_ERROR);
    EXPECT_EQ(directory, "");  // the root
}

// The host reports its current directory with links and ".." resolved; a drive folder named
// through them is still the drive the current directory lies on.
TEST_F(Paths, ADriveFolderNamedThroughALinkOrDotDotHoldsTheCurrentDirectory) {
    fs::create_directory_symlink(machine.DriveFolder('D'), machine.root() + "/d-link");
    machine.Mkdir("D:\\Data\\Deeper");
    fs::current_path(machine.HostPath("D:\\Data\\Deeper"));
    for (const std::string& named :
         {machine.root() + "/d-link", machine.DriveFolder('D') + "/Data/..//"}) {
        SCOPED_TRACE(named);
        ASSERT_TRUE(BootMachine(
            MachineConfig{.drives = {{.letter = 'C', .hostDirectory = machine.DriveFolder('C')},
                                     {.letter = 'D', .hostDirectory = named}},
                          .bootDrive = 'C'}));
        ULONG drive = 0;
        ASSERT_EQ(DosQueryCurrentDisk(&drive, nullptr), NO_ERROR);
        EXPECT_EQ(drive, 4u);
        std::string directory;
        ASSERT_EQ(DosQueryCurrentDir(0, directory), NO_ERROR);
        EXPECT_EQ(directory, "Data\\Deeper");
        std::string host;
        ASSERT_EQ(ResolvePath("D:\\Data\\x", host), NO_ERROR);
        EXPECT_EQ(host, machine.HostPath("D:\\Data\\x"));
    }
}

// Folder listings are remembered while a folder is unchanged. The folder's time is set back after
// each change, as for a folder changed long ago, so that every listing is one that is remembered.
TEST_F(Paths, ARememberedListingGivesWayToTheFoldersNewState) {
    machine.WriteHostFile("C:\\Old\\Name.txt", "");
    machine.Mkdir("C:\\Old\\Sub");
    auto age = [this, hours = 1]() mutable {
        fs::last_write_time(machine.HostPath("C:\\Old"),
                            fs::file_time_type::clock::now() - std::chrono::hours(hours++));
    };
    age();
    EXPECT_EQ(ResolvedName("C:\\OLD\\name.txt"), "Name.txt");
    EXPECT_EQ(ResolvedName("C:\\Old\\sub\\x"), "x");

    machine.WriteHostFile("C:\\Old\\NAME.TXT", "");
    fs::remove(machine.HostPath("C:\\Old\\Sub"));
    machine.WriteHostFile("C:\\Old\\Sub", "");
    age();
    EXPECT_EQ(ResolvedName("C:\\OLD\\name.txt"), "NAME.TXT");  // now the smallest
    EXPECT_EQ(ResolvedName("C:\\OLD\\Name.txt"), "Name.txt");  // the exact name still wins
    EXPECT_EQ(ResolvedName("C:\\Old\\sub\\x"), "error 3");     // no longer a folder

    fs::remove(machine.HostPath("C:\\Old\\NAME.TXT"));
    fs::remove(machine.HostPath("C:\\Old\\Name.txt"));
    age();
    EXPECT_EQ(ResolvedName("C:\\OLD\\NAME.txt"), "NAME.txt");  // gone: the name as given
}

// Deleting the files of an old folder one by one keeps its remembered listing: the folder
// changed, but only by what the delete took out. A name it holds is taken once the host confirms
// it; any other makes the folder be read, since another change in the same timestamp tick would
// not show in the folder's time.
TEST_F(Paths, AListingStaysRememberedThroughTheDeletesOfThisProgram) {
    for (const char* name : {"C:\\Old\\A.TXT", "C:\\Old\\B.txt", "C:\\Old\\C.TXT"})
        machine.WriteHostFile(name, "");
    machine.Mkdir("C:\\Old\\SUB");
    const std::string folder = machine.HostPath("C:\\Old");
    fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(ResolvedName("c:\\old\\a.txt"), "A.TXT");  // read and remembered

    ASSERT_EQ(DosDelete("c:\\old\\a.txt"), NO_ERROR);
    ASSERT_EQ(DosDeleteDir("c:\\old\\sub"), NO_ERROR);
    EXPECT_EQ(ResolvedName("c:\\old\\a.txt"), "a.txt");  // gone: the name as given
    EXPECT_EQ(ResolvedName("c:\\old\\sub\\x"), "error 3");
    // Changes behind the program's back within the same tick: the folder's time is kept.
    const auto kept = fs::last_write_time(folder);
    machine.WriteHostFile("C:\\Old\\B.TXT", "");  // read anew, this would be the smaller match
    machine.WriteHostFile("C:\\Old\\D.TXT", "");
    fs::last_write_time(folder, kept);
    EXPECT_EQ(ResolvedName("c:\\old\\b.txt"),
              "B.txt");  // from the listing, which was not read again
    EXPECT_EQ(ResolvedName("c:\\old\\d.txt"), "D.TXT");  // not in the listing: the folder is read
    fs::remove(folder + "/B.txt");
    fs::last_write_time(folder, kept);
    EXPECT_EQ(ResolvedName("c:\\old\\b.txt"), "B.TXT");  // the host no longer confirms it
}

// A folder changed a moment before it is read (an installation that just ended) is not read
// again for each name it holds, which the host confirms, and read again for any other.
TEST_F(Paths, AListingOfAFreshlyChangedFolderAnswersWhatTheHostConfirms) {
    machine.WriteHostFile("C:\\New\\B.txt", "");
    const std::string folder = machine.HostPath("C:\\New");
    ASSERT_EQ(ResolvedName("c:\\new\\b.txt"), "B.txt");

    const auto kept = fs::last_write_time(folder);
    machine.WriteHostFile("C:\\New\\B.TXT", "");  // read anew, this would be the smaller match
    machine.WriteHostFile("C:\\New\\D.TXT", "");
    fs::last_write_time(folder, kept);
    EXPECT_EQ(ResolvedName("c:\\new\\b.txt"), "B.txt");  // from the listing
    EXPECT_EQ(ResolvedName("c:\\new\\d.txt"), "D.TXT");  // not in it: the folder is read
    fs::remove(folder + "/B.txt");
    fs::last_write_time(folder, kept);
    EXPECT_EQ(ResolvedName("c:\\new\\b.txt"), "B.TXT");  // the host no longer confirms it
}

TEST_F(Paths, LongPathsAreNeverCut) {
    std::string os2Path = "C:";
    for (int i = 0; i < 40; ++i)
        os2Path += "\\folder" + std::to_string(100 + i);
    fs::create_directories(machine.HostPath(os2Path));
    os2Path += "\\data.bin";
    ASSERT_GT(os2Path.size(), 400u);

    HFILE file = 0;
    ULONG action = 0, moved = 0;
    ASSERT_EQ(DosOpen(os2Path, &file, &action, 0, FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_WRITEONLY),
              NO_ERROR);
    ASSERT_EQ(DosWrite(file, "long", 4, &moved), NO_ERROR);
    ASSERT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile(os2Path), "long");
}

}  // namespace

TEST(CaseVariants, APathThroughNamesThatDifferOnlyInCaseIsAmbiguous) {
    FixtureMachine machine;
    machine.WriteHostFile("C:\\Twin\\Setup.log", "");
    machine.WriteHostFile("C:\\Twin\\SETUP.LOG", "");
    machine.WriteHostFile("C:\\Twin\\one.txt", "");
    machine.WriteHostFile("C:\\Dir\\a.txt", "");
    machine.WriteHostFile("C:\\DIR\\b.txt", "");
    machine.WriteHostFile("C:\\Single\\File.TXT", "");
    // Where paths come from names recorded with their letter case, one spelled exactly as the
    // host stores every name names that entry alone.
    const struct {
        const char* os2Path;
        bool ambiguous;
        bool ambiguousAmongExactSpellings;
    } cases[] = {
        {"c:\\twin\\setup.log", true, true},
        {"C:\\Twin\\Setup.log", true, false},  // even spelled exactly, unless spellings are exact
        {"C:\\Twin\\SETUP.LOG", true, false},
        {"C:\\Twin\\setup.LOG", true, true},
        {"c:\\twin\\one.txt", false, false},
        {"c:\\dir\\a.txt", true, true},  // a folder on the way
        {"C:\\Dir\\a.txt", true, false},
        {"c:\\single\\file.txt", false, false},
        {"c:\\missing\\x", false, false},
    };
    CaseVariantCheck check;
    CaseVariantCheck exactCheck(true);
    for (const auto& c : cases) {
        EXPECT_EQ(check.IsAmbiguous(c.os2Path), c.ambiguous) << c.os2Path;
        EXPECT_EQ(exactCheck.IsAmbiguous(c.os2Path), c.ambiguousAmongExactSpellings) << c.os2Path;
    }
}

TEST(HostPaths, OneSpellingPerHostPath) {
    struct Case {
        std::string given;
        std::string normal;
    };
    const std::string cwd = fs::current_path().string();
    const Case cases[] = {
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},     // ".." stops at the root
        {"/a\\b", "/a\\b"},  // a backslash belongs to the host's name
        {"/", "/"},
        {"x/../y", cwd + "/y"},  // relative: from the current directory
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::HostNormalPath(c.given), c.normal) << c.given;
    }
}

// One drive's folder inside another's: an entry below both has a path on each, and on a drive
// that is the entry itself. Each is confirmed as the same host entry; a folder on the way whose
// host name holds a backslash is spelled escaped, never as the folders its parts would name.
TEST(DriveSpellings, AnEntryIsNamedOnEveryDriveWhoseFolderHoldsIt) {
    FixtureMachine machine;
    const std::string disk = machine.root() + "/disk";
    const std::string tool = disk + "/c/Apps/Tool";
    const std::string odd = machine.root() + "/odd\\name";
    for (const std::string& folder : {tool, disk + "/c/Apps/Too", odd + "/c/Apps/Tool",
                                      machine.root() + "/odd/name/c/Apps/Tool"}) {
        fs::create_directories(folder);
    }
    std::string fromHostRoot = tool;
    std::replace(fromHostRoot.begin(), fromHostRoot.end(), '/', '\\');
    const auto boot = [](std::vector<DriveMapping> drives) {
        ASSERT_TRUE(BootMachine(MachineConfig{.drives = std::move(drives), .bootDrive = 'C'}));
    };

    boot({{.letter = 'C', .hostDirectory = disk + "/c"},
          {.letter = 'D', .hostDirectory = disk},
          {.letter = 'E', .hostDirectory = tool},
          {.letter = 'F', .hostDirectory = disk + "/c/Apps"},
          {.letter = 'H', .hostDirectory = disk + "/c/Apps/Too"},  // a sibling of the same prefix
          {.letter = 'R', .hostDirectory = "/"}});
    EXPECT_EQ(
        OtherDriveSpellings("c:\\APPS\\tool"),
        (std::vector<std::string>{"D:\\c\\Apps\\Tool", "E:", "F:\\Tool", "R:" + fromHostRoot}));
    EXPECT_EQ(OtherDriveSpellings("e:"),
              (std::vector<std::string>{"C:\\Apps\\Tool", "D:\\c\\Apps\\Tool", "F:\\Tool",
                                        "R:" + fromHostRoot}));
    EXPECT_EQ(OtherDriveSpellings("c:\\apps\\missing"), std::vector<std::string>{});

    boot({{.letter = 'C', .hostDirectory = odd + "/c"},
          {.letter = 'D', .hostDirectory = machine.root()}});
    EXPECT_EQ(OtherDriveSpellings("c:\\apps\\tool"),
              std::vector<std::string>{"D:\\odd\x10"
                                       "5Cname\\c\\Apps\\Tool"});
}
