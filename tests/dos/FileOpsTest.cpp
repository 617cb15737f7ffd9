// Whole-file operations: copy, delete, folders, path information.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FixtureMachine.h"
#include "platform/dos/FileOps.h"

namespace fs = std::filesystem;

namespace {

// Sets up one small tree on drive C: with ordinary, read-only and dot-named files, full and empty
// folders, and links. Each test gets a fresh tree, so it may change it freely, but the rows of a
// table that runs within one test share it.
class FileOps : public ::testing::Test {
  protected:
    FileOps() {
        machine.Mkdir("C:\\T\\Folder\\Inner");
        machine.Mkdir("C:\\T\\Empty");
        machine.WriteHostFile("C:\\T\\Source.txt", "new content");
        machine.WriteHostFile("C:\\T\\Target.txt", "old content");
        machine.WriteHostFile("C:\\T\\ReadOnly.txt", "kept");
        machine.WriteHostFile("C:\\T\\.Hidden", "h");
        // Taking away the owner's write permission on the host is what the DOS calls report as
        // FILE_READONLY.
        fs::permissions(Host("C:\\T\\ReadOnly.txt"), fs::perms::owner_write,
                        fs::perm_options::remove);
        // This file lies in the machine's root folder, beside the drive folders, so OutLink leads
        // out of drive C: while InLink stays within it.
        std::ofstream(machine.root() + "/outside.txt") << "host secret";
        fs::create_symlink(machine.root() + "/outside.txt", Host("C:\\T\\OutLink"));
        fs::create_symlink(Host("C:\\T\\Source.txt"), Host("C:\\T\\InLink"));
        fs::create_directory_symlink(Host("C:\\T\\Empty"), Host("C:\\T\\DirLink"));
    }

    std::string Host(std::string_view os2Path) const { return machine.HostPath(os2Path); }
    // Returns the host's own spelling of each name, so a test can check case as well as presence.
    // Sorting is needed because the directory iterator promises no order.
    std::vector<std::string> Listing(std::string_view os2Folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host(os2Folder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    FixtureMachine machine;
};

// One copy and its expected outcome. Target.txt is checked in every row, also where the copy aims
// at another entry, in which case it must keep its old content.
struct CopyCase {
    const char* name;
    const char* source;
    const char* target;
    ULONG options;
    APIRET rc;
    const char* targetAfter;  // content of C:\T\Target.txt afterwards
};

// The first row spells both paths in another case than the host does, so it also covers lookup
// without regard to case. The rows that fail must leave the old content whole, not cut short or
// emptied.
const CopyCase kCopyCases[] = {
    {"replace", "C:\\T\\source.TXT", "c:\\t\\TARGET.txt", DCPY_EXISTING, NO_ERROR, "new content"},
    {"no replace without DCPY_EXISTING", "C:\\T\\Source.txt", "C:\\T\\Target.txt", 0,
     ERROR_ACCESS_DENIED, "old content"},
    {"append", "C:\\T\\Source.txt", "C:\\T\\Target.txt", DCPY_APPEND, NO_ERROR,
     "old contentnew content"},
    {"missing source", "C:\\T\\Gone.txt", "C:\\T\\Target.txt", DCPY_EXISTING, ERROR_FILE_NOT_FOUND,
     "old content"},
    {"folder as source", "C:\\T\\Folder", "C:\\T\\Target.txt", DCPY_EXISTING, ERROR_ACCESS_DENIED,
     "old content"},
    {"link out of the drive", "C:\\T\\OutLink", "C:\\T\\Target.txt", DCPY_EXISTING,
     ERROR_ACCESS_DENIED, "old content"},
    {"link inside the drive", "C:\\T\\InLink", "C:\\T\\Target.txt", DCPY_EXISTING, NO_ERROR,
     "new content"},
    {"read-only target", "C:\\T\\Source.txt", "C:\\T\\ReadOnly.txt", DCPY_EXISTING,
     ERROR_ACCESS_DENIED, "old content"},
    {"folder as target", "C:\\T\\Source.txt", "C:\\T\\Folder", DCPY_EXISTING, ERROR_ACCESS_DENIED,
     "old content"},
    {"target in a missing folder", "C:\\T\\Source.txt", "C:\\None\\x", DCPY_EXISTING,
     ERROR_PATH_NOT_FOUND, "old content"},
};

TEST_F(FileOps, CopyReplacesWholeOrNotAtAll) {
    // Taken once before the loop: every row copies onto an existing entry or fails, so no row may
    // add or remove a name.
    const std::vector<std::string> before = Listing("C:\\T");
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosCopy(c.source, c.target, c.options), c.rc);
        EXPECT_EQ(machine.ReadHostFile("C:\\T\\Target.txt"), c.targetAfter);
        EXPECT_EQ(machine.ReadHostFile("C:\\T\\ReadOnly.txt"), "kept");
        EXPECT_EQ(Listing("C:\\T"), before);  // no temporary file is left behind
        // Also shows that the row with the missing folder did not create C:\None.
        EXPECT_EQ(Listing("C:"), (std::vector<std::string>{"CONFIG.SYS", "OS2", "QUORIN", "T"}));
        // Puts the old content back so that the next row does not depend on what this one copied.
        machine.WriteHostFile("C:\\T\\Target.txt", "old content");
    }
}

// With no entry to match, the new file takes its spelling from the path given. The exact listing
// also shows that no temporary file stays beside it.
TEST_F(FileOps, CopyCreatesANewTargetInTheCaseGiven) {
    ASSERT_EQ(DosCopy("C:\\T\\Source.txt", "C:\\QUORIN\\Config.Sav", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(Listing("C:\\QUORIN"), (std::vector<std::string>{"Config.Sav"}));
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\Config.Sav"), "new content");
}

// One deletion and its expected outcome, used for files and for folders. Both host entries are
// null where the path names nothing, since then only the return code can be checked.
struct DeleteCase {
    const char* name;
    const char* path;
    APIRET rc;
    const char* gone;   // host entry that must be gone afterwards, or nullptr
    const char* stays;  // host entry that must still be there, or nullptr
};

class Delete : public FileOps {
  protected:
    // Uses symlink_status because it looks at a link itself. A plain exists() follows the link, so
    // a link whose target is gone would count as deleted although it is still there.
    void ExpectGoneAndStaying(const DeleteCase& c) const {
        if (c.gone != nullptr) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(Host(c.gone))));
        }
        if (c.stays != nullptr) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(Host(c.stays))));
        }
    }
};

// A missing last part gives ERROR_FILE_NOT_FOUND, a missing folder on the way
// ERROR_PATH_NOT_FOUND. The links are checked from both sides: the link must go and what it points
// to must stay.
const DeleteCase kDeleteCases[] = {
    {"a file", "c:\\t\\target.TXT", NO_ERROR, "C:\\T\\Target.txt", nullptr},
    {"a hidden file", "C:\\T\\.Hidden", NO_ERROR, "C:\\T\\.Hidden", nullptr},
    {"a read-only file is refused", "C:\\T\\ReadOnly.txt", ERROR_ACCESS_DENIED, nullptr,
     "C:\\T\\ReadOnly.txt"},
    {"a link, not its target", "C:\\T\\InLink", NO_ERROR, "C:\\T\\InLink", "C:\\T\\Source.txt"},
    {"a link to a folder", "C:\\T\\DirLink", NO_ERROR, "C:\\T\\DirLink", "C:\\T\\Empty"},
    {"a folder is refused", "C:\\T\\Empty", ERROR_ACCESS_DENIED, nullptr, "C:\\T\\Empty"},
    {"a missing file", "C:\\T\\Gone.txt", ERROR_FILE_NOT_FOUND, nullptr, nullptr},
    {"a missing folder", "C:\\None\\Gone.txt", ERROR_PATH_NOT_FOUND, nullptr, nullptr},
};

// All rows run on one tree, so what a row deletes is gone for the rows after it. A new row must
// name an entry that no earlier row removes.
TEST_F(Delete, RemovesOneFileOrLink) {
    for (const DeleteCase& c : kDeleteCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosDelete(c.path), c.rc);
        ExpectGoneAndStaying(c);
    }
}

// The first row removes C:\T\Empty, so DirLink points to nothing by the time its own row runs; it
// still counts as staying because the check does not follow links. In the root row the first ".."
// already reaches the root and the second cannot climb further.
const DeleteCase kDeleteDirCases[] = {
    {"an empty folder", "c:\\T\\EMPTY", NO_ERROR, "C:\\T\\Empty", nullptr},
    {"a folder that is not empty", "C:\\T\\Folder", ERROR_ACCESS_DENIED, nullptr,
     "C:\\T\\Folder\\Inner"},
    {"a file", "C:\\T\\Target.txt", ERROR_PATH_NOT_FOUND, nullptr, "C:\\T\\Target.txt"},
    {"a link to a folder", "C:\\T\\DirLink", ERROR_PATH_NOT_FOUND, nullptr, "C:\\T\\DirLink"},
    {"a drive's root", "C:\\T\\..\\..", ERROR_ACCESS_DENIED, nullptr, "C:"},
    {"a missing folder", "C:\\T\\Gone", ERROR_FILE_NOT_FOUND, nullptr, nullptr},
};

TEST_F(Delete, DeleteDirRemovesOnlyEmptyFolders) {
    for (const DeleteCase& c : kDeleteDirCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DosDeleteDir(c.path), c.rc);
        ExpectGoneAndStaying(c);
    }
}

TEST_F(FileOps, CreateDirMakesOneFolder) {
    EXPECT_EQ(DosCreateDir("C:\\T\\NewFolder"), NO_ERROR);
    EXPECT_TRUE(fs::is_directory(Host("C:\\T\\NewFolder")));
    EXPECT_EQ(DosCreateDir("c:\\t\\newfolder"), ERROR_ACCESS_DENIED);  // it exists, in any case
    // Only the last part of the path is created; a missing parent is an error and is not filled
    // in.
    EXPECT_EQ(DosCreateDir("C:\\T\\Missing\\Sub"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosCreateDir("C:\\"), ERROR_ACCESS_DENIED);
}

// The expected answer for one path. Size and attributes are compared after a failed query too, so
// the row for a missing entry expects both to read 0.
struct InfoCase {
    const char* path;
    APIRET rc;
    ULONG size;
    ULONG attributes;
};

// The sizes are the lengths of the fixture's texts: "new content" has 11 bytes, "kept" 4 and "h"
// 1. A link is described as itself, not as its target: DirLink is no directory, and its size is
// the length of the host path stored in it, as lstat reports it on POSIX systems.
TEST_F(FileOps, PathInfoTellsSizeAndAttributes) {
    const InfoCase cases[] = {
        {"C:\\T\\source.txt", NO_ERROR, 11, FILE_NORMAL},
        {"C:\\T\\ReadOnly.txt", NO_ERROR, 4, FILE_READONLY},
        {"C:\\T\\.Hidden", NO_ERROR, 1, FILE_NORMAL},  // a dot-name is no attribute
        {"C:\\T\\Folder", NO_ERROR, 0, FILE_DIRECTORY},
        {"C:\\T\\DirLink", NO_ERROR, static_cast<ULONG>(Host("C:\\T\\Empty").size()), FILE_NORMAL},
        {"C:\\T\\Gone", ERROR_FILE_NOT_FOUND, 0, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.path);
        FILESTATUS3 info;
        ASSERT_EQ(DosQueryPathInfo(c.path, FIL_STANDARD, &info), c.rc);
        EXPECT_EQ(info.cbFile, c.size);
        EXPECT_EQ(info.attrFile, c.attributes);
    }
}

// Changes attributes by reading them, altering attrFile and writing the record back, then uses
// DosDelete to show that the read-only bit takes effect: clearing it allows the deletion, setting
// it forbids it.
TEST_F(FileOps, SetPathInfoSwitchesReadOnlySoThatDeleteWorks) {
    FILESTATUS3 info;
    ASSERT_EQ(DosQueryPathInfo("C:\\T\\ReadOnly.txt", FIL_STANDARD, &info), NO_ERROR);
    // Clears this one bit and keeps any others that were read.
    info.attrFile &= ~FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo("C:\\T\\ReadOnly.txt", FIL_STANDARD, &info), NO_ERROR);
    EXPECT_EQ(DosDelete("C:\\T\\ReadOnly.txt"), NO_ERROR);

    // The record still holds what was read for ReadOnly.txt; only attrFile is given a new value
    // for this call.
    info.attrFile = FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo("C:\\T\\Target.txt", FIL_STANDARD, &info), NO_ERROR);
    ASSERT_EQ(DosQueryPathInfo("C:\\T\\Target.txt", FIL_STANDARD, &info), NO_ERROR);
    EXPECT_EQ(info.attrFile, FILE_READONLY);
    EXPECT_EQ(DosDelete("C:\\T\\Target.txt"), ERROR_ACCESS_DENIED);

    // For a folder the directory bit is passed along with the read-only bit, and both must come
    // back from the query.
    info.attrFile = FILE_DIRECTORY | FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo("C:\\T\\Folder", FIL_STANDARD, &info), NO_ERROR);
    ASSERT_EQ(DosQueryPathInfo("C:\\T\\Folder", FIL_STANDARD, &info), NO_ERROR);
    EXPECT_EQ(info.attrFile, FILE_DIRECTORY | FILE_READONLY);

    // A link cannot be made read-only, and setting it never touches the link's target.
    info.attrFile = FILE_READONLY;
    EXPECT_EQ(DosSetPathInfo("C:\\T\\InLink", FIL_STANDARD, &info), ERROR_ACCESS_DENIED);
    ASSERT_EQ(DosQueryPathInfo("C:\\T\\Source.txt", FIL_STANDARD, &info), NO_ERROR);
    EXPECT_EQ(info.attrFile, FILE_NORMAL);
}

// One move and its expected outcome. A successful row names the entry that must arrive, a refused
// one the source that must stay; both are null where neither can be checked.
struct MoveCase {
    const char* name;
    const char* from;
    const char* to;
    APIRET rc;
    const char* arrives;  // host entry that must exist afterwards (the new name), or nullptr
    const char* stays;    // host entry that must still be there, or nullptr
};

// The row with "target.TXT" matters on a host that tells case apart: a plain rename there would
// put a second file beside Target.txt instead of meeting it. The folder row checks Inner, so it
// shows that the contents moved along.
const MoveCase kMoveCases[] = {
    {"a file into another folder", "c:\\t\\SOURCE.txt", "C:\\T\\Folder\\Moved.txt", NO_ERROR,
     "C:\\T\\Folder\\Moved.txt", nullptr},
    {"a read-only file", "C:\\T\\ReadOnly.txt", "C:\\T\\Empty\\R.txt", NO_ERROR,
     "C:\\T\\Empty\\R.txt", nullptr},
    {"a folder with what it holds", "C:\\T\\Folder", "C:\\T\\Empty\\F", NO_ERROR,
     "C:\\T\\Empty\\F\\Inner", nullptr},
    {"a link, not its target", "C:\\T\\OutLink", "C:\\T\\Empty\\L", NO_ERROR, "C:\\T\\Empty\\L",
     nullptr},
    {"never over an entry of another case", "C:\\T\\Source.txt", "c:\\t\\target.TXT",
     ERROR_ACCESS_DENIED, nullptr, "C:\\T\\Source.txt"},
    {"never over a folder", "C:\\T\\Source.txt", "C:\\T\\Empty", ERROR_ACCESS_DENIED, nullptr,
     "C:\\T\\Source.txt"},
    {"another drive", "C:\\T\\Source.txt", "D:\\Source.txt", ERROR_NOT_SAME_DEVICE, nullptr,
     "C:\\T\\Source.txt"},
    {"a missing source", "C:\\T\\Gone.txt", "C:\\T\\New.txt", ERROR_FILE_NOT_FOUND, nullptr,
     nullptr},
    {"a missing target folder", "C:\\T\\Source.txt", "C:\\None\\New.txt", ERROR_PATH_NOT_FOUND,
     nullptr, "C:\\T\\Source.txt"},
    {"a drive's root", "C:\\T\\..\\..", "C:\\T\\Root", ERROR_ACCESS_DENIED, nullptr, nullptr},
};

// Builds a new machine for every row, because a successful move takes away a source that other
// rows need. That leaves the rows independent of their order.
TEST(Move, RenamesOnTheSameDriveAndNeverReplaces) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        // The second drive has to exist so that the row moving to D: is refused for crossing
        // drives and not for naming an unknown one.
        FixtureMachine machine({.drives = {{.letter = 'D'}}});
        machine.Mkdir("C:\\T\\Folder\\Inner");
        machine.Mkdir("C:\\T\\Empty");
        machine.WriteHostFile("C:\\T\\Source.txt", "moved");
        machine.WriteHostFile("C:\\T\\Target.txt", "kept");
        machine.WriteHostFile("C:\\T\\ReadOnly.txt", "ro");
        fs::permissions(machine.HostPath("C:\\T\\ReadOnly.txt"), fs::perms::owner_write,
                        fs::perm_options::remove);
        // No outside.txt is written in this test, so the link points to nothing. It must still
        // move, and the check for its arrival has to look at the link itself.
        fs::create_symlink(machine.root() + "/outside.txt", machine.HostPath("C:\\T\\OutLink"));

        EXPECT_EQ(DosMove(c.from, c.to), c.rc);
        if (c.arrives != nullptr) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(machine.HostPath(c.arrives))));
        }
        if (c.stays != nullptr) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(machine.HostPath(c.stays))));
        }
        // Holds for every row: no move may replace or alter Target.txt, including the one that
        // aims at it in another case.
        EXPECT_EQ(machine.ReadHostFile("C:\\T\\Target.txt"), "kept");
    }
}

// Moves the file up into the drive's root and queries it under its new name, so both the attribute
// and the content must have come along.
TEST(Move, KeepsTheReadOnlyAttribute) {
    FixtureMachine machine;
    machine.WriteHostFile("C:\\T\\ReadOnly.txt", "ro");
    fs::permissions(machine.HostPath("C:\\T\\ReadOnly.txt"), fs::perms::owner_write,
                    fs::perm_options::remove);
    ASSERT_EQ(DosMove("C:\\T\\ReadOnly.txt", "C:\\Moved.txt"), NO_ERROR);
    FILESTATUS3 info;
    ASSERT_EQ(DosQueryPathInfo("C:\\Moved.txt", FIL_STANDARD, &info), NO_ERROR);
    EXPECT_EQ(info.attrFile, FILE_READONLY);
    EXPECT_EQ(machine.ReadHostFile("C:\\Moved.txt"), "ro");
}

}  // namespace
