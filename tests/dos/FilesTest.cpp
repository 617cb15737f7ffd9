// File handles: open actions and modes, transfers, file position, volume opens, replacements.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FixtureMachine.h"
#include "platform/dos/Files.h"
#include "platform/dos/detail/HostIo.h"

namespace fs = std::filesystem;

namespace {

// Each flag pairs an answer for a file that exists with one for a file that does not: kOpen takes
// only an existing file, kCreate only a new one, and kReplace works in both cases.
constexpr ULONG kOpen = OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW;
constexpr ULONG kCreate = OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW;
constexpr ULONG kReplace = OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW;
// Both modes share with everybody, so a case that fails with them fails for its path, flag or
// access and not for sharing.
constexpr ULONG kRead = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY;
constexpr ULONG kWrite = OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY;

// GoogleTest builds a new fixture object for each test, so a test may change or delete these files
// without regard to the others. The tree holds one sample of each kind of object an open can meet:
// folder, plain file, read-only file, symbolic link and FIFO.
class Files : public ::testing::Test {
  protected:
    Files() {
        machine.Mkdir("C:\\T\\Folder");
        machine.WriteHostFile("C:\\T\\Old.txt", "old");
        machine.WriteHostFile("C:\\T\\ReadOnly.txt", "kept");
        // Only the owner's write bit is taken away; the other permission bits stay. The read-only
        // creation test looks at this same bit.
        fs::permissions(machine.HostPath("C:\\T\\ReadOnly.txt"), fs::perms::owner_write,
                        fs::perm_options::remove);
        // The link leads to Old.txt, so an open that wrongly followed it with kReplace would show
        // up as lost content there.
        fs::create_symlink(machine.HostPath("C:\\T\\Old.txt"), machine.HostPath("C:\\T\\Link"));
        // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would hang
        // the test run instead of failing it.
        mkfifo(machine.HostPath("C:\\T\\Fifo").c_str(), 0666);
    }

    // Creates C:\T\Data open for reading and writing, holding "hello world", the position at its
    // end.
    static void OpenHelloWorld(HFILE& file) {
        ULONG action = 0, moved = 0;
        // An ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
        // the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a handle that was never
        // opened.
        ASSERT_EQ(
            DosOpen("C:\\T\\Data", &file, &action, 0, FILE_NORMAL, kReplace, OPEN_ACCESS_READWRITE),
            NO_ERROR);
        ASSERT_EQ(DosWrite(file, "hello world", 11, &moved), NO_ERROR);
        ASSERT_EQ(moved, 11u);
    }

    FixtureMachine machine;
};

// One DosOpen call and what must hold afterwards. The action counts only on success, but the
// content is checked in every row, which proves that a refused open also left the file alone.
struct OpenCase {
    const char* name;
    const char* path;
    ULONG flag;
    ULONG mode;
    APIRET rc;
    ULONG action;         // when rc is NO_ERROR
    const char* content;  // the file afterwards; nullptr: it does not exist
};

// The rows do not depend on each other, because the loop restores New.txt and Old.txt after each
// one. A replaced file reports FILE_TRUNCATED and is empty at once, before anything is written. In
// the last row 3 lies just past the three access modes 0, 1 and 2.
const OpenCase kOpenCases[] = {
    {"open existing", "C:\\T\\Old.txt", kOpen, kRead, NO_ERROR, FILE_EXISTED, "old"},
    {"open missing", "C:\\T\\New.txt", kOpen, kRead, ERROR_FILE_NOT_FOUND, 0, nullptr},
    {"open in missing folder", "C:\\None\\New.txt", kOpen, kRead, ERROR_PATH_NOT_FOUND, 0, nullptr},
    {"create new", "C:\\T\\New.txt", kCreate, kWrite, NO_ERROR, FILE_CREATED, ""},
    {"create existing", "C:\\T\\Old.txt", kCreate, kWrite, ERROR_OPEN_FAILED, 0, "old"},
    {"replace existing", "C:\\T\\Old.txt", kReplace, kWrite, NO_ERROR, FILE_TRUNCATED, ""},
    {"replace missing", "C:\\T\\New.txt", kReplace, kWrite, NO_ERROR, FILE_CREATED, ""},
    {"read a read-only file", "C:\\T\\ReadOnly.txt", kOpen, kRead, NO_ERROR, FILE_EXISTED, "kept"},
    {"write a read-only file", "C:\\T\\ReadOnly.txt", kOpen, kWrite, ERROR_ACCESS_DENIED, 0,
     "kept"},
    {"replace a read-only file", "C:\\T\\ReadOnly.txt", kReplace, kWrite, ERROR_ACCESS_DENIED, 0,
     "kept"},
    {"a folder", "C:\\T\\Folder", kOpen, kRead, ERROR_ACCESS_DENIED, 0, nullptr},
    {"a link is not followed", "C:\\T\\Link", kReplace, kWrite, ERROR_ACCESS_DENIED, 0, "old"},
    {"a FIFO neither blocks nor opens", "C:\\T\\Fifo", kOpen, kRead, ERROR_ACCESS_DENIED, 0,
     nullptr},
    {"no open flag", "C:\\T\\Old.txt", 0, kRead, ERROR_INVALID_PARAMETER, 0, "old"},
    {"bad access", "C:\\T\\Old.txt", kOpen, 3, ERROR_INVALID_PARAMETER, 0, "old"},
};

TEST_F(Files, OpenActionsAndModes) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        HFILE file = 0;
        ULONG action = 0;
        // The fatal check comes before the handle is used: with an unexpected result there may be
        // no handle to close.
        ASSERT_EQ(DosOpen(c.path, &file, &action, 0, FILE_NORMAL, c.flag, c.mode), c.rc);
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(action, c.action);
            EXPECT_EQ(DosClose(file), NO_ERROR);
        }
        if (c.content != nullptr) {
            EXPECT_EQ(machine.ReadHostFile(c.path), c.content);
        } else {
            // symlink_status does not follow links. The check holds for a path with nothing there,
            // and also for the folder and the FIFO, which do exist but are no regular files.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(machine.HostPath(c.path))));
        }
        // Undoes what the row did. Removing a New.txt that was never made is no error, and Old.txt
        // is rewritten because a replace row leaves it empty.
        fs::remove(machine.HostPath("C:\\T\\New.txt"));
        machine.WriteHostFile("C:\\T\\Old.txt", "old");
    }
}

TEST_F(Files, ReadOnlyCreationGivesAWritableHandleToAReadOnlyFile) {
    HFILE file = 0;
    ULONG action = 0, moved = 0;
    ASSERT_EQ(DosOpen("C:\\T\\Fresh.txt", &file, &action, 0, FILE_READONLY, kCreate, kWrite),
              NO_ERROR);
    // The attribute binds later opens, not the handle that created the file: this write has to
    // work although the file ends up without its write permission.
    EXPECT_EQ(DosWrite(file, "abc", 3, &moved), NO_ERROR);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Fresh.txt"), "abc");
    EXPECT_EQ(
        fs::status(machine.HostPath("C:\\T\\Fresh.txt")).permissions() & fs::perms::owner_write,
        fs::perms::none);
}

TEST_F(Files, ReadWriteAndSeek) {
    HFILE file = 0;
    ULONG moved = 0, position = 0;
    ASSERT_NO_FATAL_FAILURE(OpenHelloWorld(file));

    // One seek and the read that follows it. For a refused seek, position is the 0 the loop put
    // there beforehand, not the real file position.
    struct SeekCase {
        LONG distance;
        ULONG method;
        APIRET rc;
        ULONG position;
        const char* then;  // the next 5 bytes read from there
    };
    // All rows share one handle and each starts where the last read ended, so their order matters.
    // Row two goes to 11 - 5 = 6 and reads up to 11; row three goes back 11 to 0 and reads up to
    // 5; the refused seek in row four stays at 5, so the read yields " worl".
    const SeekCase seeks[] = {
        {6, FILE_BEGIN, NO_ERROR, 6, "world"},
        {-5, FILE_END, NO_ERROR, 6, "world"},
        {-11, FILE_CURRENT, NO_ERROR, 0, "hello"},
        {-1, FILE_BEGIN, ERROR_NEGATIVE_SEEK, 0, " worl"},  // the position stays where it was
        {11, FILE_BEGIN, NO_ERROR, 11, ""},                 // the end: nothing more to read
        {0, 7, ERROR_INVALID_PARAMETER, 0, ""},
    };
    for (const SeekCase& s : seeks) {
        SCOPED_TRACE(s.distance);
        // Cleared for each row, so that a refused seek which stored a position would be noticed.
        position = 0;
        ASSERT_EQ(DosSetFilePtr(file, s.distance, s.method, &position), s.rc);
        EXPECT_EQ(position, s.position);
        char buffer[5] = {};
        // Reading at the end of the file is a success that moves 0 bytes, not an error.
        ASSERT_EQ(DosRead(file, buffer, 5, &moved), NO_ERROR);
        // The length comes from moved, since five bytes fill the buffer and leave no room for a
        // terminating zero.
        EXPECT_EQ(std::string(buffer, moved), s.then);
    }
    EXPECT_EQ(DosClose(file), NO_ERROR);
}

TEST_F(Files, SetFileSizeCutsAndExtendsAndKeepsThePosition) {
    HFILE file = 0;
    ULONG action = 0, position = 0;
    ASSERT_NO_FATAL_FAILURE(OpenHelloWorld(file));
    EXPECT_EQ(DosSetFileSizeL(file, 5), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Data"), "hello");
    EXPECT_EQ(DosSetFileSizeL(file, 7), NO_ERROR);
    // The length is given because the string would otherwise end at the first zero byte. Growing
    // from 5 to 7 bytes must add two zeros, not bring back the "wo" that the cut removed.
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Data"), std::string("hello\0\0", 7));
    EXPECT_EQ(DosSetFileSizeL(file, -1), ERROR_INVALID_PARAMETER);
    // Moving by 0 from the current place only reports the position. It is still 11 from the first
    // write, although the file now ends at 7.
    ASSERT_EQ(DosSetFilePtr(file, 0, FILE_CURRENT, &position), NO_ERROR);
    EXPECT_EQ(position, 11u);
    EXPECT_EQ(DosClose(file), NO_ERROR);

    ASSERT_EQ(DosOpen("C:\\T\\Data", &file, &action, 0, FILE_NORMAL, kOpen, kRead), NO_ERROR);
    // Changing the size counts as writing, so a handle opened for reading may not do it.
    EXPECT_EQ(DosSetFileSizeL(file, 0), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(DosSetFileSizeL(file, 0), ERROR_INVALID_HANDLE);
    // Still 7 bytes: neither of the two refused calls with size 0 emptied the file.
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Data").size(), 7u);
}

TEST_F(Files, HandlesAreCheckedAndTransfersRespectTheAccessMode) {
    HFILE file = 0;
    // Starts at a value other than 0, so the check after the refused write proves that the call
    // itself stored the 0.
    ULONG action = 0, moved = 7;
    char byte = 0;
    ASSERT_EQ(DosOpen("C:\\T\\Old.txt", &file, &action, 0, FILE_NORMAL, kOpen, kRead), NO_ERROR);
    EXPECT_EQ(DosWrite(file, "x", 1, &moved), ERROR_ACCESS_DENIED);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    // From here on the closed handle is used on purpose. No file is opened in between, so its
    // number cannot have been given out again.
    EXPECT_EQ(DosClose(file), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosRead(file, &byte, 1, &moved), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosWrite(file, &byte, 1, &moved), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosSetFilePtr(file, 0, FILE_BEGIN, &moved), ERROR_INVALID_HANDLE);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Old.txt"), "old");
}

TEST(HostWrites, AFullDiskIsReportedNotSwallowed) {
    // On Linux every write to /dev/full fails with "no space left on device", which tests the
    // disk-full path without filling a disk.
    dos::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (!full)
        GTEST_SKIP() << "no /dev/full on this host";
    // A start value that cannot be right, so that the 0 expected below must come from the call.
    std::size_t done = 99;
    EXPECT_EQ(dos::WriteFully(full.get(), "abc", 3, done), ERROR_DISK_FULL);
    EXPECT_EQ(done, 0u);
}

struct VolumeCase {
    const char* device;
    APIRET rc;
};

TEST(VolumeOpen, SucceedsExactlyWhenTheDriveHasItsMedium) {
    // Only D and E are listed, yet C: is expected to open as well: the fixture brings that drive
    // itself.
    FixtureMachine machine(
        FixtureOptions{.drives = {{.letter = 'D'}, {.letter = 'E', .hasMedium = false}}});
    // OPEN_FLAGS_DASD asks for the drive as a whole instead of a file on it.
    constexpr ULONG kDasd =
        OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY;
    // A device is a letter in either case and a colon, nothing more; "C:\" names a root folder and
    // is a bad parameter. A known drive without a medium and an unknown drive get different
    // errors, so callers can tell them apart.
    const VolumeCase cases[] = {
        {"C:", NO_ERROR},
        {"d:", NO_ERROR},
        {"E:", ERROR_NOT_READY},
        {"Q:", ERROR_INVALID_DRIVE},
        {"C:\\", ERROR_INVALID_PARAMETER},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.device);
        HFILE volume = 0;
        ULONG action = 0;
        ASSERT_EQ(DosOpen(c.device, &volume, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, kDasd),
                  c.rc);
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(DosClose(volume), NO_ERROR);
        }
    }
}

TEST_F(Files, HandlesServeSeveralThreadsAtOnce) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number is captured by value because the loop changes t while the thread runs. An
        // ASSERT in here ends only its own thread; the failure is still recorded.
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                const std::string name = "C:\\T\\f" + std::to_string(t) + "-" + std::to_string(i);
                // The text holds the file's own name, so a write that went to another thread's
                // handle would show as wrong content. No two threads use the same name.
                const std::string text = name + " content";
                HFILE file = 0;
                ULONG action = 0, moved = 0;
                ASSERT_EQ(DosOpen(name, &file, &action, 0, 0, kReplace, kWrite), NO_ERROR);
                ASSERT_EQ(DosWrite(file, text.data(), static_cast<ULONG>(text.size()), &moved),
                          NO_ERROR);
                ASSERT_EQ(DosClose(file), NO_ERROR);
            }
        });
    }
    // All threads must have ended before the files are read and before the fixture goes away;
    // destroying a thread that was not joined would also end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 50; ++i) {
            const std::string name = "C:\\T\\f" + std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(machine.ReadHostFile(name), name + " content");
        }
    }
}

}  // namespace

namespace {

// The names in a host folder, sorted.
std::vector<std::string> HostNames(const std::string& folder) {
    std::vector<std::string> names;
    // Names that begin with a dot are listed too, so temporary files left behind are seen. The
    // order of the entries is unspecified, hence the sort: callers compare whole lists.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Writes `content` to a replacement of `target`; commits when asked.
APIRET WriteReplacement(std::string_view target, std::string_view content, bool commit) {
    HFILE file = 0;
    // A failed open yields no handle, so there is nothing to close on this way out.
    if (const APIRET error = DosOpenReplacement(target, &file); error != NO_ERROR) {
        return error;
    }
    ULONG moved = 0;
    APIRET error = DosWrite(file, content.data(), static_cast<ULONG>(content.size()), &moved);
    if (error == NO_ERROR && commit) {
        error = DosCommitReplacement(file);
    }
    // Runs after a failed write or commit too, and without a commit it is this close that drops
    // the replacement. Its result is not used, so the caller gets the error of the write or
    // commit.
    DosClose(file);
    return error;
}

}  // namespace

TEST_F(Files, AReplacementReplacesItsTargetOnlyWhenCommitted) {
    const std::string folder = machine.HostPath("C:\\T");
    // Taken before the first replacement; each later comparison with it shows that nothing was
    // added, lost or renamed.
    const std::vector<std::string> before = HostNames(folder);

    // Dropped without commit: the old file stays and no temporary file is left.
    ASSERT_EQ(WriteReplacement("c:\\t\\OLD.TXT", "half", false), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Old.txt"), "old");
    EXPECT_EQ(HostNames(folder), before);

    // While it is written the target still holds its old content.
    HFILE file = 0;
    ASSERT_EQ(DosOpenReplacement("c:\\t\\OLD.TXT", &file), NO_ERROR);
    ULONG moved = 0;
    ASSERT_EQ(DosWrite(file, "new", 3, &moved), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Old.txt"), "old");
    ASSERT_EQ(DosCommitReplacement(file), NO_ERROR);
    // A commit finishes the handle: writing and a second commit are refused, and only closing
    // still works.
    EXPECT_EQ(DosWrite(file, "x", 1, &moved), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosCommitReplacement(file), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Old.txt"), "new");
    // The target was opened as OLD.TXT but is still listed as Old.txt: an existing file keeps the
    // spelling it has on disk.
    EXPECT_EQ(HostNames(folder), before);

    // A missing target is created in the case given.
    ASSERT_EQ(WriteReplacement("C:\\T\\Made.DAT", "made", true), NO_ERROR);
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Made.DAT"), "made");

    // A plain DosOpen handle is no replacement.
    ASSERT_EQ(DosOpen("C:\\T\\Old.txt", &file, nullptr, 0, FILE_NORMAL, kOpen, kWrite), NO_ERROR);
    EXPECT_EQ(DosCommitReplacement(file), ERROR_ACCESS_DENIED);
    DosClose(file);
}

TEST_F(Files, AReplacementRefusesWhatDosOpenWouldNotReplace) {
    const struct {
        const char* target;
        APIRET rc;
    } cases[] = {
        {"C:\\T\\Folder", ERROR_ACCESS_DENIED},
        {"C:\\T\\ReadOnly.txt", ERROR_ACCESS_DENIED},
        {"C:\\None\\x.dat", ERROR_PATH_NOT_FOUND},
        {"C:", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        HFILE file = 0;
        // Not fatal and printed with its target, so one wrong row does not hide the others.
        EXPECT_EQ(DosOpenReplacement(c.target, &file), c.rc) << c.target;
    }
    // On the host a rename needs write permission for the folder, not for the file it replaces.
    // The refusal of a read-only target therefore cannot be left to the rename.
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\ReadOnly.txt"), "kept");
    // A link is replaced itself; what it pointed to stays.
    ASSERT_EQ(WriteReplacement("C:\\T\\Link", "into the link", true), NO_ERROR);
    EXPECT_FALSE(fs::is_symlink(machine.HostPath("C:\\T\\Link")));
    EXPECT_EQ(machine.ReadHostFile("C:\\T\\Old.txt"), "old");
}

// A killed writer cannot remove its temporary file: the next writer in that folder does, unless
// its writer still runs.
TEST_F(Files, TheNextWriterRemovesTheTemporaryFilesOfDeadWriters) {
    // A child that ends at once gives a process id that did exist and no longer runs.
    const pid_t dead = fork();
    if (dead == 0) {
        // Unlike exit, _exit runs no exit handlers, so the child cannot disturb what it shares
        // with the test process.
        _exit(0);
    }
    ASSERT_GT(dead, 0);
    // Needed for more than order: until it is waited for, an ended child keeps its process id and
    // can still look alive.
    waitpid(dead, nullptr, 0);
    const std::string deadFile = ".quorin-" + std::to_string(dead) + "-7.tmp";
    // Carries the id of this test process, which is running, so the file counts as in use.
    const std::string liveFile = ".quorin-" + std::to_string(getpid()) + "-999999.tmp";
    machine.WriteHostFile("C:\\T\\" + deadFile, "debris");
    machine.WriteHostFile("C:\\T\\" + liveFile, "in use");
    // Has the prefix and the ending but no process id, so it must not be taken for a temporary
    // file of a writer.
    machine.WriteHostFile("C:\\T\\.quorin-notes.tmp", "not ours");

    // Replaces a file unrelated to the three names: the cleaning goes by folder, not by target.
    ASSERT_EQ(WriteReplacement("C:\\T\\Old.txt", "new", true), NO_ERROR);
    const std::vector<std::string> names = HostNames(machine.HostPath("C:\\T"));
    EXPECT_EQ(std::count(names.begin(), names.end(), deadFile), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), liveFile), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".quorin-notes.tmp"), 1);
}
