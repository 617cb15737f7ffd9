/*
 * Tests SharedProfile, the in-memory copy of an INI file, against other writers that replace,
 * damage, remove or lock the same file. A test edits through SharedProfile, lets a rename, a
 * forked child or a second lock interfere, and then parses the file afresh, so the verdict rests
 * on the stored bytes as well as on the copy in memory. Edit leaves its change waiting for Flush,
 * while EditAndWrite stores it at once and waits for the file's lock. Forked children share only
 * the file with the test, and report by exit status or through what they wrote.
 */
#include "platform/prf/ProfileStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include "PrfTestFiles.h"
#include "platform/prf/IniFormat.h"
#include "platform/prf/detail/HostFileLock.h"

namespace {

namespace fs = std::filesystem;
using prf::Bytes;
using prf::MissingFile;
using prf::OpenFailure;
using prf::ProfileContents;
using prf::ProfileEdit;
using prf::SharedProfile;
using prftest::Text;

// Text adds the closing zero byte, so a value stored through this helper compares equal to
// Text("..."), not to the bare characters.
ProfileEdit Set(const std::string& app, const std::string& key, std::string_view text) {
    return {app, key, Text(text)};
}

class ProfileStoreTest : public ::testing::Test {
  protected:
    // Another program replacing the file: a new file renamed over it.
    void ReplaceOnDisk(const ProfileContents& contents) const {
        // The result is dereferenced unchecked, so a test may pass only contents that SerializeIni
        // can lay out.
        ReplaceOnDisk(*prf::SerializeIni(contents));
    }
    void ReplaceOnDisk(const Bytes& bytes) const {
        // The temporary lies in the profile's own folder, so the rename stays within one file
        // system and swaps the file in a single step. It also uses the temporary up, which leaves
        // the folder without a second file.
        const std::string temporary = dir.File("other-program.tmp");
        prftest::WriteFile(temporary, bytes);
        fs::rename(temporary, path);
    }
    ProfileContents OnDisk() const {
        const auto parsed = prf::ParseIni(prftest::ReadFile(path));
        // A function that returns a value cannot use ASSERT, so a file that does not parse is
        // recorded as a failure here and the caller carries on with an empty profile.
        EXPECT_TRUE(parsed) << path << " is not a valid profile";
        return parsed.value_or(ProfileContents{});
    }
    std::shared_ptr<SharedProfile> Open() const {
        // Create makes a missing file right here, as an empty profile, so tests can parse the file
        // before anything was flushed.
        auto profile = SharedProfile::Open(path, MissingFile::Create);
        EXPECT_TRUE(profile);
        return profile;
    }

    prftest::TempDir dir;
    // Built from dir, so it has to stay declared after it: members are initialized in order of
    // declaration.
    std::string path = dir.File("TEST.INI");
};

TEST_F(ProfileStoreTest, EditsWaitForFlushWhichWritesOnlyWhenSomethingChanged) {
    const auto profile = Open();
    EXPECT_EQ(OnDisk(), ProfileContents{});

    ASSERT_TRUE(profile->Edit(Set("App", "Key", "value")));
    EXPECT_EQ(OnDisk(), ProfileContents{});
    ASSERT_TRUE(profile->Flush());
    const ProfileContents expected{{{"App", {{"Key", Text("value")}}}}};
    EXPECT_EQ(OnDisk(), expected);

    // Comparing contents could not tell a skipped write from a repeated one, as both leave the
    // same bytes. The file's identity is compared instead, and it must survive a Flush that has
    // nothing to store.
    const prf::FileStat written = prf::StatHostFile(path);
    ASSERT_TRUE(profile->Flush());
    EXPECT_EQ(prf::StatHostFile(path).identity, written.identity);
}

TEST_F(ProfileStoreTest, OneCopyPerFileWhateverTheSpelling) {
    const auto first = Open();
    // No folder "sub" exists here, so the spelling has to be reduced to TEST.INI without walking
    // through it on disk. The comparison below is between pointers: both opens must deliver the
    // same object, not two equal ones.
    const auto second = SharedProfile::Open(dir.File("./sub/../TEST.INI"), MissingFile::Fail);
    EXPECT_EQ(first, second);
}

// Edits waiting in memory are replayed on top of whatever another program stored meanwhile.
TEST_F(ProfileStoreTest, ChangesOfAnotherProgramAreSeenAndKept) {
    struct Case {
        const char* name;
        ProfileContents before;
        ProfileEdit ours;
        std::optional<ProfileContents> theirs;  // nothing: they removed the file
        ProfileContents expected;
    };
    // The order within the expected contents counts. In the first case the file read back holds A
    // and C, and our waiting edit then appends B behind them, which gives A, C, B. In the third, k
    // keeps its place before j and takes our value. A removed file counts as an empty one, so in
    // the last case A is gone and B stands alone.
    const Case cases[] = {
        {"they added an application",
         {{{"A", {{"k", Text("1")}}}}},
         Set("B", "k", "ours"),
         ProfileContents{{{"A", {{"k", Text("1")}}}, {"C", {{"k", Text("theirs")}}}}},
         {{{"A", {{"k", Text("1")}}},
           {"C", {{"k", Text("theirs")}}},
           {"B", {{"k", Text("ours")}}}}}},
        {"they deleted an application we did not touch",
         {{{"A", {{"k", Text("1")}}}, {"C", {{"k", Text("2")}}}}},
         Set("B", "k", "ours"),
         ProfileContents{{{"A", {{"k", Text("1")}}}}},
         {{{"A", {{"k", Text("1")}}}, {"B", {{"k", Text("ours")}}}}}},
        {"we both set one value: the later write wins",
         {{{"A", {{"k", Text("old")}}}}},
         Set("A", "k", "ours"),
         ProfileContents{{{"A", {{"k", Text("theirs")}, {"j", Text("new")}}}}},
         {{{"A", {{"k", Text("ours")}, {"j", Text("new")}}}}}},
        {"they removed the file",
         {{{"A", {{"k", Text("1")}}}}},
         Set("B", "k", "ours"),
         std::nullopt,
         {{{"B", {{"k", Text("ours")}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceOnDisk(c.before);
        const auto profile = Open();
        // The edit must come before the other program's change: it is then still waiting in memory
        // when the file underneath it is replaced or removed.
        ASSERT_TRUE(profile->Edit(c.ours));
        if (c.theirs) {
            ReplaceOnDisk(*c.theirs);
        } else {
            fs::remove(path);
        }
        // No Flush has happened yet, so this shows that asking for the contents already takes in
        // the new file and puts the waiting edit on top.
        EXPECT_EQ(profile->Contents(), c.expected);
        ASSERT_TRUE(profile->Flush());
        EXPECT_EQ(OnDisk(), c.expected);
    }
}

TEST_F(ProfileStoreTest, FileDamagedWhileOpenIsNeitherReadNorOverwritten) {
    ReplaceOnDisk(ProfileContents{{{"A", {{"k", Text("1")}}}}});
    const auto profile = Open();
    ASSERT_TRUE(profile->Edit(Set("B", "k", "2")));
    const Bytes garbage = prftest::ToBytes("SET PATH=C:\\OS2;\r\n");
    ReplaceOnDisk(garbage);

    // With the file unreadable, the answer comes from the last good copy in memory.
    EXPECT_EQ(profile->Query("A", "k"), Text("1"));
    // Storing would mean replacing bytes that could not be understood, so both ways of writing
    // report failure and the garbage stays as it is.
    EXPECT_FALSE(profile->Flush());
    EXPECT_FALSE(profile->EditAndWrite(Set("C", "k", "3")));
    EXPECT_EQ(prftest::ReadFile(path), garbage);
}

TEST_F(ProfileStoreTest, OpenSaysWhyAFileCannotBeUsed) {
    prftest::WriteFile(dir.File("NOTINI.INI"), prftest::ToBytes("[Section]\nkey=value\n"));
    fs::create_directory(dir.File("FOLDER.INI"));
    ReplaceOnDisk(ProfileContents{});
    // The link leads to a valid profile, so its refusal below can only be due to the link itself
    // and not to what it points at.
    fs::create_symlink(path, dir.File("LINK.INI"));
    struct Case {
        const char* name;
        std::string file;
        MissingFile missing;
        OpenFailure expected;
    };
    const Case cases[] = {
        {"missing, not to be created", dir.File("MISSING.INI"), MissingFile::Fail,
         OpenFailure::Missing},
        {"missing, in a missing folder", dir.File("NOFOLDER/NEW.INI"), MissingFile::Create,
         OpenFailure::CannotCreate},
        {"not in the INI format", dir.File("NOTINI.INI"), MissingFile::Create,
         OpenFailure::NotAProfile},
        {"a folder", dir.File("FOLDER.INI"), MissingFile::Create, OpenFailure::Unreadable},
        {"a symbolic link is not followed", dir.File("LINK.INI"), MissingFile::Create,
         OpenFailure::Unreadable},
    };
    for (const Case& c : cases) {
        // Starting from None makes an Open that fails without giving a reason show up as a
        // mismatch.
        OpenFailure failure = OpenFailure::None;
        EXPECT_FALSE(SharedProfile::Open(c.file, c.missing, &failure)) << c.name;
        EXPECT_EQ(failure, c.expected) << c.name;
    }
    // A failed open must leave no traces: Fail creates nothing, and Create does not turn an
    // existing foreign file into a profile.
    EXPECT_FALSE(fs::exists(dir.File("MISSING.INI")));
    EXPECT_EQ(prftest::ReadFile(dir.File("NOTINI.INI")),
              prftest::ToBytes("[Section]\nkey=value\n"));
}

TEST_F(ProfileStoreTest, WritesKeepPermissionsAndLeaveReadOnlyFilesAlone) {
    ReplaceOnDisk(ProfileContents{});
    // Mode 0640 differs from the usual 0644 of a new file, so a write that put a fresh file in
    // place without carrying the mode over would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto profile = Open();
    ASSERT_TRUE(profile->EditAndWrite(Set("A", "k", "1")));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Only the file loses its write permission, not the folder. A rename over it would still be
    // possible, so the refusal has to come from looking at the file's own mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes before = prftest::ReadFile(path);
    EXPECT_FALSE(profile->EditAndWrite(Set("B", "k", "2")));
    EXPECT_EQ(prftest::ReadFile(path), before);
    // An edit whose write was refused is taken back from memory too, or a later Flush would try to
    // store it again.
    EXPECT_EQ(profile->Query("B", "k"), std::nullopt);
}

// Runs `work` in a child process that ends without returning into the test.
template <typename Work>
pid_t Spawn(Work work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        // Returning instead would carry the child on through the test body and destroy its copy of
        // the fixture, whose TempDir would remove the folder the parent still uses. _exit also
        // skips the exit handlers inherited from the parent.
        _exit(0);
    }
    return child;
}

// Blocks until the child ends and reaps it, so it may be called once per child. A child killed by
// a signal counts as a failure, as does one that ended with _exit(1).
bool EndedNormally(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child process that is killed (and reaped, once) at the latest when the test ends.
class KilledChild {
  public:
    explicit KilledChild(pid_t child) : child_(child) {}
    ~KilledChild() { Kill(); }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool Running() {
        // With WNOHANG, 0 means that the child still runs. Another result means it has been reaped
        // by this call or cannot be waited for, and its id must not be used again.
        if (child_ > 0 && waitpid(child_, nullptr, WNOHANG) != 0) {
            child_ = -1;  // reaped: the id may already name another process
        }
        return child_ > 0;
    }
    void Kill() {
        // The guard matters beyond repeated calls: kill with the id -1 would signal every process
        // this user may signal.
        if (child_ > 0) {
            kill(child_, SIGKILL);
            // Waiting makes sure that the process is gone, and the locks it held with it, before
            // Kill returns.
            waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

  private:
    // The process id while the child is ours to reap, -1 afterwards.
    pid_t child_;
};

TEST_F(ProfileStoreTest, ProcessesWritingAtOnceLoseNothing) {
    // Opened before the children start, so the file exists when they open it with
    // MissingFile::Fail.
    const auto profile = Open();
    const auto writeKeys = [this](const std::string& app) {
        const auto own = SharedProfile::Open(path, MissingFile::Fail);
        for (int i = 0; i < 30; ++i) {
            if (!own || !own->EditAndWrite(Set(app, "Key" + std::to_string(i), app))) {
                // A failed expectation in a child would not reach the parent's test result, so the
                // exit status carries it.
                _exit(1);
            }
        }
    };
    const pid_t first = Spawn([&] { writeKeys("Child1"); });
    const pid_t second = Spawn([&] { writeKeys("Child2"); });
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(profile->EditAndWrite(Set("Parent", "Key" + std::to_string(i), "Parent")));
    }
    ASSERT_TRUE(EndedNormally(first));
    ASSERT_TRUE(EndedNormally(second));

    const ProfileContents onDisk = OnDisk();
    ASSERT_EQ(onDisk.applications.size(), 3u);
    for (const auto& application : onDisk.applications) {
        ASSERT_EQ(application.keys.size(), 30u) << application.name;
        for (const auto& key : application.keys) {
            // Each writer stores its own name as the value, so a value that landed under another
            // writer's application would show.
            EXPECT_EQ(key.value, Text(application.name));
        }
    }
    // The parent's copy must also take in what the children stored after its own last write.
    EXPECT_EQ(profile->Contents(), onDisk);
}

// The names in the test's folder.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Writers take turns through a lock on the profile itself: while they write, while one waits for
// another, and after they are done, the folder holds the profile alone; a holder that is killed
// leaves nothing that keeps the next writer out.
TEST_F(ProfileStoreTest, WritersTakeTurnsAndLeaveNoOtherFile) {
    const auto profile = Open();
    const auto writeKeys = [this](const std::string& app) {
        const auto own = SharedProfile::Open(path, MissingFile::Fail);
        for (int i = 0; i < 50; ++i) {
            if (!own || !own->EditAndWrite(Set(app, "Key" + std::to_string(i), app))) {
                _exit(1);
            }
        }
    };
    const pid_t first = Spawn([&] { writeKeys("Child1"); });
    const pid_t second = Spawn([&] { writeKeys("Child2"); });
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(profile->EditAndWrite(Set("Parent", "Key" + std::to_string(i), "Parent")));
    }
    ASSERT_TRUE(EndedNormally(first));
    ASSERT_TRUE(EndedNormally(second));
    std::size_t keys = 0;
    for (const auto& application : OnDisk().applications) {
        keys += application.keys.size();
    }
    // Three writers with 50 keys each make 150; one lost write would leave fewer.
    EXPECT_EQ(keys, 150u);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"TEST.INI"});

    // The holder sends one byte once it has the lock. Reading it first makes certain that the late
    // writer meets a lock already taken.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    KilledChild holder(Spawn([&] {
        const prf::HostFileLock lock(path);
        if (lock.Held() && write(ready[1], "x", 1) == 1) {
            // The child stays here with the lock held until SIGKILL, so the lock's destructor
            // never runs and the release is left to the end of the process.
            pause();
        }
    }));
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    // Until the holder is killed, the checks must be EXPECT and not ASSERT. Leaving early would
    // destroy this future first, and its destructor waits for a writer that the living holder
    // still blocks.
    auto waiting = std::async(std::launch::async,
                              [&profile] { return profile->EditAndWrite(Set("Late", "k", "1")); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"TEST.INI"});
    holder.Kill();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
    EXPECT_EQ(prf::QueryContents(OnDisk(), "Late", "k"), Text("1"));
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"TEST.INI"});
}

// A missing file has nothing to lock: processes creating it at the same moment make it once, and
// the others write their edits on top, in turn.
TEST_F(ProfileStoreTest, ProcessesCreatingAFileAtOnceLoseNothing) {
    constexpr int kCreators = 4;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fs::remove(path);
        // The pipe is a starting gate: a child opens, edits and then blocks on a read, so the
        // flushes that create the file fall close together.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> creators;
        for (int c = 0; c < kCreators; ++c) {
            creators.push_back(Spawn([&, c] {
                const auto own = SharedProfile::Open(path, MissingFile::CreateAtFlush);
                char byte = 0;
                // The order of the conditions is the order of the steps: the edit is in memory
                // before the read waits at the gate, and the flush comes after it.
                if (!own || !own->Edit(Set("Creator" + std::to_string(c), "k", "v")) ||
                    read(go[0], &byte, 1) != 1 || !own->Flush()) {
                    _exit(1);
                }
            }));
        }
        // One byte for each creator. A child that arrives late still finds its byte in the pipe,
        // even after the parent has closed its ends.
        ASSERT_EQ(write(go[1], std::string(kCreators, 'x').data(), kCreators), kCreators);
        close(go[0]);
        close(go[1]);
        for (const pid_t creator : creators) {
            EXPECT_TRUE(EndedNormally(creator));
        }
        // The creators use different application names, so an overwritten file would hold fewer
        // than four.
        EXPECT_EQ(OnDisk().applications.size(), static_cast<std::size_t>(kCreators));
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"TEST.INI"});
    }
}

// A write waiting for another writer's lock holds its file's copy, and an open of that file waits
// with it; an open of another file does not.
TEST_F(ProfileStoreTest, AnOpenWaitingForTheWriteLockHoldsUpNoOtherFile) {
    const std::string other = dir.File("OTHER.INI");
    prftest::WriteFile(other, *prf::SerializeIni(ProfileContents{}));
    const auto profile = Open();
    auto writer = std::make_unique<prf::HostFileLock>(path);  // another writer, on TEST.INI
    ASSERT_TRUE(writer->Held());
    std::thread writing([&profile] { EXPECT_TRUE(profile->EditAndWrite(Set("A", "k", "1"))); });
    // The pauses give the threads time to reach the lock. On a slow machine they may not have got
    // there, which makes the check weaker but does not make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::thread waiting([this] { EXPECT_TRUE(SharedProfile::Open(path, MissingFile::Fail)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    auto opened = std::async(std::launch::async,
                             [&other] { return SharedProfile::Open(other, MissingFile::Fail); });
    // Kept for later instead of checked here: the lock must be released before the joins, or they
    // would not end, and leaving the test with unjoined threads would terminate the program.
    const bool openedMeanwhile =
        opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    writer.reset();
    writing.join();
    waiting.join();
    EXPECT_TRUE(openedMeanwhile);
    EXPECT_TRUE(opened.get());
}

std::optional<int> ReadCounter(const std::string& path) {
    const auto parsed = prf::ParseIni(prftest::ReadFile(path));
    const auto value = parsed ? prf::QueryContents(*parsed, "Run", "Counter") : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    // The stored value includes its zero byte, and stoi stops there: the bytes of "17" and a zero
    // give 17.
    return std::stoi(std::string(reinterpret_cast<const char*>(value->data()), value->size()));
}

// A writer killed at any moment leaves the file whole: readers, during and after, always find a
// valid profile holding one of the values written, never an older one than seen before.
TEST_F(ProfileStoreTest, WriterKilledAnyTimeLeavesOldOrNewContent) {
    const auto profile = Open();
    ASSERT_TRUE(profile->EditAndWrite(Set("Run", "Counter", "0")));
    // The fixed seed repeats the same series of stopping points from run to run.
    std::mt19937 random(7);
    int last = 0;
    for (int round = 1; round <= 8; ++round) {
        // Rounds start a million apart, so the first value of a new round, such as 2000000, lies
        // above what the round before reached and the counter still only rises.
        const int start = round * 1000000;
        KilledChild writer(Spawn([&] {
            const auto own = SharedProfile::Open(path, MissingFile::Fail);
            // If the open fails the loop ends at once, and the child with it, which the parent
            // notices through Running.
            for (int i = start; own; ++i) {
                own->EditAndWrite(Set("Run", "Counter", std::to_string(i)));
            }
        }));
        const int stopAt = start + std::uniform_int_distribution(0, 40)(random);
        // Reads while the writer is at work until the counter has reached the stopping point,
        // between 0 and 40 writes into the round.
        while (last < stopAt) {
            const auto counter = ReadCounter(path);
            ASSERT_TRUE(counter) << "a reader saw a torn file in round " << round;
            ASSERT_GE(*counter, last);
            last = *counter;
            // Without this check a writer that died early would leave the parent reading the same
            // value forever.
            ASSERT_TRUE(writer.Running()) << "the writer ended by itself";
        }
        writer.Kill();
        const auto counter = ReadCounter(path);
        ASSERT_TRUE(counter) << "torn file after the kill in round " << round;
        // The writer goes on until the signal arrives, so the value may be newer than the last one
        // read, but not older.
        EXPECT_GE(*counter, last);
        last = counter.value_or(last);
    }
}

}  // namespace
