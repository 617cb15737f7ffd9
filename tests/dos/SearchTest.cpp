// Directory search: find-attribute masks, wildcards, single names, search handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include <sys/stat.h>

#include "FixtureMachine.h"
#include "platform/dos/Search.h"

namespace fs = std::filesystem;

namespace {

using Found = std::map<std::string, ULONG>;  // name -> attributes

// Every entry of a search, one per call as the walker asks for them.
APIRET FindAll(std::string_view pattern, ULONG mask, Found& found, HDIR handle = HDIR_SYSTEM) {
    FILEFINDBUF3 buffer;
    ULONG count = 1;
    // The handle parameter is this function's own copy, so a handle opened for HDIR_CREATE is
    // closed below and never reaches the caller. When the first call fails there is nothing to
    // close, and found stays as it was.
    APIRET rc = DosFindFirst(pattern, &handle, mask, &buffer, &count, FIL_STANDARD);
    if (rc != NO_ERROR)
        return rc;
    do {
        EXPECT_EQ(count, 1u);
        // A name handed over twice makes emplace report false, so a search that repeats an entry
        // fails here. For the same reason a caller must clear found before it reuses the map.
        EXPECT_TRUE(found.emplace(buffer.achName, buffer.attrFile).second) << buffer.achName;
        // The count is both the number of entries wanted and the number delivered, so it is set
        // again before each call. The call that ends the loop leaves it at 0.
        count = 1;
    } while (DosFindNext(handle, &buffer, &count) == NO_ERROR);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(DosFindClose(handle), NO_ERROR);
    return NO_ERROR;
}

// The map orders names by their bytes, so the expected lists must be written that way: "." first,
// then capitals, then small letters, as in "Alpha.TXT", "a", "beta.txt". The order in which the
// search delivers entries is not tested.
std::vector<std::string> Names(const Found& found) {
    std::vector<std::string> names;
    for (const auto& entry : found)
        names.push_back(entry.first);
    return names;
}

class Search : public ::testing::Test {
  protected:
    // One entry of each kind that a mask or an attribute can tell apart. Tests that list C:\T as a
    // whole depend on exactly this set, so a new entry here changes their expected names.
    Search() {
        machine.Mkdir("C:\\T\\sub");
        machine.Mkdir("C:\\T\\rosub");
        machine.Mkdir("C:\\T\\.hdir");
        machine.WriteHostFile("C:\\T\\plain.txt", "12345");
        machine.WriteHostFile("C:\\T\\ro.txt", "");
        machine.WriteHostFile("C:\\T\\.hidden", "");
        // Taking away the owner's write permission is what makes the folder read-only for a
        // search. The same is done to ro.txt, which must still come out as an ordinary file.
        fs::permissions(machine.HostPath("C:\\T\\rosub"), fs::perms::owner_write,
                        fs::perm_options::remove);
        fs::permissions(machine.HostPath("C:\\T\\ro.txt"), fs::perms::owner_write,
                        fs::perm_options::remove);
        // A FIFO is neither a regular file nor a folder, and stands for the entries reported as
        // FILE_SYSTEM.
        mkfifo(machine.HostPath("C:\\T\\fifo").c_str(), 0666);
        // The link points to a folder, so a search that followed it would report FILE_DIRECTORY
        // instead of an ordinary file.
        fs::create_directory_symlink(machine.HostPath("C:\\T\\sub"),
                                     machine.HostPath("C:\\T\\link"));
    }

    FixtureMachine machine;
};

struct MaskCase {
    const char* name;
    // Names the kinds of entry to admit and, with the MUST_HAVE bits, what an entry has to be.
    // Ordinary files need no bit: other tests here find them with a mask of 0.
    ULONG mask;
    std::vector<std::string> expected;
};

// A name beginning with '.' is an ordinary entry: no mask leaves it out for its name.
const MaskCase kMaskCases[] = {
    {"full walk: files, system files, folders, dot-names too",
     52,
     {".", "..", ".hdir", ".hidden", "fifo", "link", "plain.txt", "ro.txt", "rosub", "sub"}},
    {"quick walk: folders only", 4112, {".", "..", ".hdir", "rosub", "sub"}},
    {"system folder walk: files and folders; nothing system",
     49,
     {".", "..", ".hdir", ".hidden", "link", "plain.txt", "ro.txt", "rosub", "sub"}},
    {"files of a new folder: ordinary files only", 33, {".hidden", "link", "plain.txt", "ro.txt"}},
    {"must have read-only", MUST_HAVE_READONLY | FILE_DIRECTORY, {"rosub"}},
};

TEST_F(Search, MasksAdmitAndRestrict) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        Found found;
        // The pattern matches every name, so the mask alone decides what is found.
        ASSERT_EQ(FindAll("C:\\T\\*", c.mask, found), NO_ERROR);
        EXPECT_EQ(Names(found), c.expected);
    }
}

// Collects what a folder listing hands over.
class CollectingSink final : public FolderEntrySink {
  public:
    // Fills the same kind of map as FindAll, with the same check for repeated names, so that a
    // listing and a search can be compared whole, attributes included.
    void Add(std::string_view name, ULONG attributes) override {
        EXPECT_TRUE(found.emplace(name, attributes).second) << name;
    }
    Found found;
};

// A whole-folder listing gives what a search with "*" gives, without "." and "..".
TEST_F(Search, AFolderListingGivesTheSearchsEntriesWithoutTheDotEntries) {
    for (const MaskCase& c : kMaskCases) {
        SCOPED_TRACE(c.name);
        Found searched;
        ASSERT_EQ(FindAll("C:\\T\\*", c.mask, searched), NO_ERROR);
        // Erasing does nothing for the masks that admit no folders, where the search gave no dot
        // entries in the first place.
        searched.erase(".");
        searched.erase("..");
        CollectingSink listed;
        ASSERT_EQ(ListFolder("c:\\t", c.mask, listed), NO_ERROR);
        EXPECT_EQ(listed.found, searched);
    }
    const std::pair<const char*, APIRET> failures[] = {
        {"C:\\T\\missing", ERROR_PATH_NOT_FOUND},
        {"C:\\T\\plain.txt", ERROR_PATH_NOT_FOUND},
        {"C:\\T\\link", ERROR_PATH_NOT_FOUND},  // never through a link
        {"Q:\\T", ERROR_INVALID_DRIVE},
    };
    for (const auto& [folder, rc] : failures) {
        SCOPED_TRACE(folder);
        CollectingSink listed;
        EXPECT_EQ(ListFolder(folder, 52, listed), rc);
        // A listing that fails must not have handed over any entries before its error.
        EXPECT_TRUE(listed.found.empty());
    }
}

TEST_F(Search, AttributesFollowTheHostEntries) {
    Found found;
    // This mask admits every kind of entry and demands none, so the whole folder is compared,
    // names and attributes together.
    ASSERT_EQ(FindAll("c:\\t\\*", 0xFF, found), NO_ERROR);
    const Found expected = {
        {".", FILE_DIRECTORY},
        {"..", FILE_DIRECTORY},
        {".hdir", FILE_DIRECTORY},  // Linux has no hidden attribute
        {".hidden", FILE_NORMAL},
        {"fifo", FILE_SYSTEM},
        {"link", FILE_NORMAL},  // a link is an ordinary file, whatever it points to
        {"plain.txt", FILE_NORMAL},
        {"ro.txt", FILE_NORMAL},  // a search does not look at a file's permissions
        {"rosub", FILE_DIRECTORY | FILE_READONLY},
        {"sub", FILE_DIRECTORY},
    };
    EXPECT_EQ(found, expected);
}

TEST_F(Search, ADrivesRootHasNoDotEntries) {
    Found found;
    // T comes from this fixture; the other three names are already on the drive that
    // FixtureMachine sets up.
    ASSERT_EQ(FindAll("C:\\*", 52, found), NO_ERROR);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"CONFIG.SYS", "OS2", "QUORIN", "T"}));
    found.clear();
    // Without a backslash the pattern still searches the root here, and the folder mask drops
    // CONFIG.SYS.
    ASSERT_EQ(FindAll("C:*", 4112, found), NO_ERROR);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"OS2", "QUORIN", "T"}));
}

struct PatternCase {
    const char* pattern;
    APIRET rc;
    std::vector<std::string> expected;
};

TEST_F(Search, WildcardsMatchIgnoringCase) {
    machine.Mkdir("C:\\W");
    for (const char* name : {"Alpha.TXT", "beta.txt", "gamma.doc", "a"}) {
        machine.WriteHostFile(std::string("C:\\W\\") + name, "");
    }
    // "*a*a*" needs two letters a: Alpha.TXT and gamma.doc have them, beta.txt has one. "?" takes
    // exactly one character, so "." matches and ".." does not. A final ".*" also matches a name
    // without a dot, which is why "A.*" finds "a" and "*.*" finds everything.
    const PatternCase cases[] = {
        {"C:\\W\\*.txt", NO_ERROR, {"Alpha.TXT", "beta.txt"}},
        {"c:\\w\\?ETA.*", NO_ERROR, {"beta.txt"}},
        {"C:\\W\\a*", NO_ERROR, {"Alpha.TXT", "a"}},
        {"C:\\W\\*a*a*", NO_ERROR, {"Alpha.TXT", "gamma.doc"}},
        {"C:\\W\\?", NO_ERROR, {".", "a"}},
        {"C:\\W\\*.*", NO_ERROR, {".", "..", "Alpha.TXT", "a", "beta.txt", "gamma.doc"}},
        {"C:\\W\\A.*", NO_ERROR, {"a"}},
        {"C:\\W\\none*", ERROR_NO_MORE_FILES, {}},
        {"C:\\Missing\\*", ERROR_PATH_NOT_FOUND, {}},
        {"Q:\\*", ERROR_INVALID_DRIVE, {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Found found;
        EXPECT_EQ(FindAll(c.pattern, FILE_DIRECTORY, found), c.rc);
        EXPECT_EQ(Names(found), c.expected);
    }
}

TEST_F(Search, ANameWithoutWildcardsFindsTheEntryTheResolverFinds) {
    // The last name and the folders before it fail differently: a missing last name is
    // ERROR_NO_MORE_FILES, a missing folder ERROR_PATH_NOT_FOUND. A bare root has no last name to
    // find. The name returned is the host's spelling, not the one asked for.
    const PatternCase cases[] = {
        {"C:\\T\\SUB", NO_ERROR, {"sub"}},         {"c:\\t\\Plain.TXT", NO_ERROR, {"plain.txt"}},
        {"C:\\T\\link", NO_ERROR, {"link"}},       {"C:\\T\\missing", ERROR_NO_MORE_FILES, {}},
        {"C:\\T\\.hidden", NO_ERROR, {".hidden"}}, {"C:\\None\\x", ERROR_PATH_NOT_FOUND, {}},
        {"C:\\", ERROR_NO_MORE_FILES, {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Found found;
        EXPECT_EQ(FindAll(c.pattern, FILE_DIRECTORY, found), c.rc);
        EXPECT_EQ(Names(found), c.expected);
    }
}

TEST_F(Search, ALookedUpEntryTakesWildcardsAsTheBytesOfItsName) {
    // Linux allows an asterisk in a file name, so this is a real entry that a wildcard search
    // cannot name alone.
    machine.WriteHostFile("C:\\T\\a*.txt", "");
    machine.WriteHostFile("C:\\T\\ab.txt", "");
    const PatternCase cases[] = {
        {"C:\\T\\a*.txt", NO_ERROR, {"a*.txt"}},  // a search would find ab.txt as well
        {"C:\\T\\a?.txt", ERROR_NO_MORE_FILES, {}}, {"C:\\T\\SUB", NO_ERROR, {"sub"}},
        {"C:\\T\\link", NO_ERROR, {"link"}},        {"C:\\T\\.hidden", NO_ERROR, {".hidden"}},
        {"C:\\None\\x", ERROR_PATH_NOT_FOUND, {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        FILEFINDBUF3 found;
        EXPECT_EQ(DosFindEntry(c.pattern, FILE_DIRECTORY, &found), c.rc);
        // The buffer is read only in the rows that expect success; in the others both sides are
        // empty lists.
        EXPECT_EQ(
            c.rc == NO_ERROR ? std::vector<std::string>{found.achName} : std::vector<std::string>{},
            c.expected);
    }
    Found all;
    ASSERT_EQ(FindAll("C:\\T\\a*.txt", 0, all), NO_ERROR);
    EXPECT_EQ(all.size(), 2u);
}

TEST(SearchMountPoints, AFolderOnAnotherFileSystemIsASystemEntry) {
    struct stat root, proc;
    // Equal device numbers mean that /proc is not a file system of its own here, and then there is
    // no mount point to test.
    if (stat("/", &root) != 0 || stat("/proc", &proc) != 0 || root.st_dev == proc.st_dev) {
        GTEST_SKIP() << "no separate /proc on this host";
    }
    BootMachine(MachineConfig{.drives = {{'R', "/", "HPFS", false}}, .bootDrive = 'R'});
    Found found;
    ASSERT_EQ(FindAll("R:\\PROC", FILE_DIRECTORY | FILE_SYSTEM, found), NO_ERROR);
    ASSERT_EQ(Names(found), std::vector<std::string>{"proc"});
    EXPECT_EQ(found["proc"] & (FILE_DIRECTORY | FILE_SYSTEM), FILE_DIRECTORY | FILE_SYSTEM);
    found.clear();
    // The folder is left out although it is one, because this mask does not admit system entries.
    EXPECT_EQ(FindAll("R:\\proc", 4112, found), ERROR_NO_MORE_FILES);
}

TEST_F(Search, HandlesKeepTheirOwnPlace) {
    machine.WriteHostFile("C:\\T\\sub\\one", "");
    HDIR first = HDIR_CREATE, second = HDIR_CREATE;
    FILEFINDBUF3 buffers[2];
    ULONG count = 2;
    // Only plain.txt and ro.txt match, so one call with room for two takes them all and the next
    // call on this handle has nothing left.
    ASSERT_EQ(DosFindFirst("C:\\T\\*.txt", &first, 0, buffers, &count, FIL_STANDARD), NO_ERROR);
    EXPECT_EQ(count, 2u);
    count = 1;
    ASSERT_EQ(DosFindFirst("C:\\T\\sub\\*", &second, 0, buffers, &count, FIL_STANDARD), NO_ERROR);
    EXPECT_NE(first, second);
    EXPECT_EQ(buffers[0].achName, "one");
    EXPECT_EQ(DosFindNext(second, buffers, &count), ERROR_NO_MORE_FILES);
    // The failed call on the second handle used up the count, so it is set again before the first
    // handle is asked.
    count = 1;
    EXPECT_EQ(DosFindNext(first, buffers, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(first), NO_ERROR);
    EXPECT_EQ(DosFindClose(first), ERROR_INVALID_HANDLE);
    // Closing the first handle must have left the second one open.
    EXPECT_EQ(DosFindClose(second), NO_ERROR);
    count = 1;
    EXPECT_EQ(DosFindNext(second, buffers, &count), ERROR_INVALID_HANDLE);
}

TEST_F(Search, EachThreadHasItsOwnSystemHandle) {
    for (int i = 0; i < 300; ++i)
        machine.WriteHostFile("C:\\T\\sub\\f" + std::to_string(i), "");
    // Both threads use FindAll's default HDIR_SYSTEM at the same time. If they shared one search,
    // entries of one folder would turn up in the other's walk, and the totals of 300 and 2 would
    // not hold over the 20 rounds.
    auto walk = [](const char* pattern, std::size_t expected) {
        for (int round = 0; round < 20; ++round) {
            Found found;
            ASSERT_EQ(FindAll(pattern, 0, found), NO_ERROR);
            ASSERT_EQ(found.size(), expected);
        }
    };
    std::thread other(walk, "C:\\T\\sub\\*", 300);
    walk("C:\\T\\*.txt", 2);
    // The thread must end before the fixture goes, and a std::thread destroyed while still
    // joinable ends the program.
    other.join();
}

}  // namespace
