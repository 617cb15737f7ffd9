// The cycle through quorin-cli on machines made at random, and deletes killed at random moments.
// Each round builds an old tree (read-only files and folders, links of every kind, FIFOs, odd
// names), saves, installs into it as installers do (new trees, files dropped into old read-only
// folders made writable, hard links to old files, links to old entries), finds and deletes all.
// Afterwards no old entry differs in type, mode, content or link target from what the
// installation left, and what stays of the new is what the delete cannot take: FIFOs and names
// that differ only in letter case, with the folders around them. The seeds are fixed; the number
// of rounds comes from QUORIN_RANDOM_ROUNDS and QUORIN_KILL_TRIALS (a short set by default).
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "CycleMachine.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

int Count(const char* variable, int fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr ? std::atoi(value) : fallback;
}

// One host entry as a user would compare it: its type, permission bits and content (a file's
// bytes, a link's target).
struct EntryState {
    char type = '?';  // d, f, l, p (FIFO)
    unsigned mode = 0;
    std::string data;
    bool operator==(const EntryState&) const = default;
};
using HostState = std::map<std::string, EntryState>;

std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every entry below the drive's folder but the program directory, CONFIG.SYS and the live
// profiles (which the cycle changes on purpose).
HostState StateOf(const std::string& drive) {
    HostState state;
    for (auto it = fs::recursive_directory_iterator(drive);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(drive).string();
        if (relative == "QUORIN" || relative == "CONFIG.SYS" || relative.starts_with("OS2/OS2")) {
            if (it->symlink_status().type() == fs::file_type::directory) {
                it.disable_recursion_pending();
            }
            continue;
        }
        struct stat info {};
        lstat(it->path().c_str(), &info);
        EntryState entry;
        entry.mode = info.st_mode & 07777;
        if (S_ISLNK(info.st_mode)) {
            entry.type = 'l';
            entry.data = fs::read_symlink(it->path()).string();
        } else if (S_ISDIR(info.st_mode)) {
            entry.type = 'd';
        } else if (S_ISFIFO(info.st_mode)) {
            entry.type = 'p';
        } else {
            entry.type = 'f';
            entry.data = ReadBytes(it->path());
        }
        state[relative] = entry;
    }
    return state;
}

// Makes trees and installations from one seed.
class RandomMachine {
  public:
    RandomMachine(const FixtureMachine& machine, unsigned seed)
        : machine_(machine), random_(seed), drive_(machine.DriveFolder('C')) {}

    // The machine before the installation.
    void MakeOldTree() {
        for (int i = 0; i < 3; ++i) {
            MakeTree("OLD" + std::to_string(i), 2, false);
        }
        Write("OLD0/.hidden-old", "an old dot file");
        for (const std::string& folder : readOnlyFolders_) {
            chmod(Host(folder).c_str(), 0555);
        }
        oldFiles_ = files_;
        oldFolders_ = folders_;
        oldReadOnlyFolders_ = readOnlyFolders_;
        files_.clear();
        folders_.clear();
        readOnlyFolders_.clear();
    }

    // What an installer does; returns the new entries the delete cannot take (FIFOs and case
    // twins), relative to the drive.
    std::set<std::string> Install() {
        MakeTree("NEW", 2, true);
        // Files dropped into old folders, read-only ones made writable first; some are made
        // read-only again.
        for (const std::string& folder : Pick(oldFolders_, 3)) {
            chmod(Host(folder).c_str(), 0755);
            Write(folder + "/dropped" + Suffix(), "new in an old folder");
            if (Chance(2)) {
                chmod(Host(folder).c_str(), 0555);
            }
        }
        for (const std::string& folder : oldReadOnlyFolders_) {
            if (Chance(2)) {
                chmod(Host(folder).c_str(), 0755);
                Write(folder + "/into-read-only" + Suffix(), "new in a read-only old folder");
            }
        }
        // Hard links to old files, read-only ones among them, and links to old entries.
        fs::create_directories(Host("NEW/links"));
        for (const std::string& file : Pick(oldFiles_, 4)) {
            fs::create_hard_link(Host(file), Host("NEW/links/hard" + Suffix()));
        }
        for (const std::string& target : Pick(oldFolders_, 2)) {
            fs::create_symlink(Host(target), Host("NEW/links/to-folder" + Suffix()));
        }
        if (!oldFiles_.empty()) {
            const std::string rewritten = Pick(oldFiles_, 1).front();
            chmod(Host(rewritten).c_str(), 0644);
            Write(rewritten, "rewritten by the installer");
        }
        return unreachable_;
    }

  private:
    std::string Host(const std::string& relative) const { return drive_ + "/" + relative; }

    bool Chance(unsigned outOf) { return random_() % outOf == 0; }

    std::string Suffix() { return "-" + std::to_string(counter_++); }

    std::vector<std::string> Pick(const std::vector<std::string>& from, std::size_t count) {
        std::vector<std::string> picked;
        std::sample(from.begin(), from.end(), std::back_inserter(picked), count, random_);
        return picked;
    }

    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }

    std::string Name() {
        static const char* const kStems[] = {
            "readme",          "Setup Log", "a*b",        "q?",     "\xc3\xbcmlaut", "DATA", "x",
            "Many.Dots.In.It", "#hash",     "semi;colon", "pct%41", "trailing.",     "UPPER"};
        static const char* const kExtensions[] = {".txt", ".DLL", "", ".exe", ".cfg"};
        return std::string(kStems[random_() % std::size(kStems)]) + Suffix() +
               kExtensions[random_() % std::size(kExtensions)];
    }

    void MakeTree(const std::string& folder, int depth, bool installing) {
        fs::create_directories(Host(folder));
        folders_.push_back(folder);
        const int fileCount = 2 + static_cast<int>(random_() % 4);
        for (int i = 0; i < fileCount; ++i) {
            const std::string file = folder + "/" + Name();
            Write(file, "bytes of " + file);
            static const unsigned kModes[] = {0644, 0444, 0755, 0600};
            chmod(Host(file).c_str(), kModes[random_() % std::size(kModes)]);
            files_.push_back(file);
        }
        if (Chance(3)) {
            fs::create_symlink("nowhere", Host(folder + "/dangling" + Suffix()));
        }
        if (!files_.empty() && Chance(2)) {
            fs::create_symlink(fs::path(files_.back()).filename(),
                               Host(folder + "/link-to-file" + Suffix()));
        }
        if (Chance(4)) {
            fs::create_symlink("..", Host(folder + "/link-up" + Suffix()));
        }
        if (Chance(4)) {
            const std::string fifo = folder + "/fifo" + Suffix();
            mkfifo(Host(fifo).c_str(), 0644);
            if (installing) {
                unreachable_.insert(fifo);
            }
        }
        if (installing && Chance(4)) {
            const std::string twin = folder + "/Twin" + Suffix();
            std::string lower = twin;
            lower[folder.size() + 1] = 't';
            Write(twin, "one");
            Write(lower, "two");
            unreachable_.insert(twin);
            unreachable_.insert(lower);
        }
        for (int i = 0; depth > 0 && i < 2; ++i) {
            if (Chance(2)) {
                const std::string below = folder + "/" + Name();
                MakeTree(below, depth - 1, installing);
                if (Chance(3)) {
                    readOnlyFolders_.push_back(below);
                }
            }
        }
        if (installing) {
            for (const std::string& readOnly : readOnlyFolders_) {
                chmod(Host(readOnly).c_str(), 0555);
            }
        }
    }

    const FixtureMachine& machine_;
    std::mt19937 random_;
    std::string drive_;
    unsigned counter_ = 0;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    std::vector<std::string> readOnlyFolders_;
    std::vector<std::string> oldFiles_;
    std::vector<std::string> oldFolders_;
    std::vector<std::string> oldReadOnlyFolders_;
    std::set<std::string> unreachable_;
};

// What differs between the old entries as the installation left them and as they are now.
std::vector<std::string> OldEntriesTouched(const HostState& before, const HostState& installed,
                                           const HostState& now) {
    std::vector<std::string> touched;
    for (const auto& [path, entry] : installed) {
        if (before.count(path) == 0) {
            continue;
        }
        const auto found = now.find(path);
        if (found == now.end()) {
            touched.push_back("gone: " + path);
        } else if (!(found->second == entry)) {
            touched.push_back("changed: " + path + " (" + entry.type + " " +
                              std::to_string(entry.mode) + " -> " + found->second.type + " " +
                              std::to_string(found->second.mode) + ")");
        }
    }
    return touched;
}

// New entries still there that the delete could have taken: not unreachable, and no folder
// around an unreachable one.
std::vector<std::string> NewEntriesLeft(const HostState& before, const HostState& now,
                                        const std::set<std::string>& unreachable) {
    std::vector<std::string> left;
    for (const auto& [path, entry] : now) {
        if (before.count(path) != 0 || unreachable.count(path) != 0) {
            continue;
        }
        const bool holdsUnreachable =
            std::any_of(unreachable.begin(), unreachable.end(),
                        [&path](const std::string& u) { return u.starts_with(path + "/"); });
        if (!holdsUnreachable) {
            left.push_back(path);
        }
    }
    return left;
}

class RandomCycleTest : public ::testing::Test {
  protected:
    CliRun Run(const FixtureMachine& machine, const std::string& arguments) const {
        return RunQuorinCli(machine, arguments);
    }
    static void UseFormat(const FixtureMachine& machine, unsigned version, bool backup) {
        WriteCycleSettings(machine);
        ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
        settings["Program"]["Version"] = U16Le(static_cast<std::uint16_t>(version));
        if (backup) {
            settings["Erweitert"] = {{"Backup", U32Le(1)}};
        }
        WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    }
};

TEST_F(RandomCycleTest, NoRoundTouchesAnOldEntryOrLeavesANewOneItCouldTake) {
    const int rounds = Count("QUORIN_RANDOM_ROUNDS", 8);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FixtureMachine machine;
        UseFormat(machine, round % 2 == 0 ? 10 : 11, round % 3 == 2);
        FurnishMachine(machine);
        RandomMachine random(machine, 1000u + static_cast<unsigned>(round));
        random.MakeOldTree();
        const std::string drive = machine.DriveFolder('C');
        const HostState before = StateOf(drive);
        ASSERT_EQ(Run(machine, "save").status, 0);
        const std::set<std::string> unreachable = random.Install();
        const HostState installed = StateOf(drive);
        ASSERT_EQ(Run(machine, "find").status, 0);
        const CliRun deleted = Run(machine, "delete --yes");

        const HostState now = StateOf(drive);
        EXPECT_THAT(OldEntriesTouched(before, installed, now), IsEmpty()) << deleted.err;
        EXPECT_THAT(NewEntriesLeft(before, now, unreachable), IsEmpty()) << deleted.err;
        EXPECT_THAT(WorkFilesPresent(machine), IsEmpty()) << deleted.err;
        if (HasFailure()) {
            return;
        }
    }
}

// A delete killed at any moment leaves a machine from which the cycle goes on: the same delete
// run again finishes the job; with Backup, restoring every run gives back the installation.
TEST_F(RandomCycleTest, ADeleteKilledAnywhereCanBeRunAgainOrRestored) {
    const int trials = Count("QUORIN_KILL_TRIALS", 6);
    std::mt19937 random(77);
    for (int trial = 0; trial < trials; ++trial) {
        const bool backup = trial % 2 == 1;
        // Version 11 lists names as the host spells them, so new folders go whole.
        const int version = trial % 4 < 2 ? 10 : 11;
        SCOPED_TRACE("trial " + std::to_string(trial) + (backup ? " with Backup" : "") +
                     ", version " + std::to_string(version));
        FixtureMachine machine;
        UseFormat(machine, version, backup);
        FurnishMachine(machine);
        const std::string drive = machine.DriveFolder('C');
        for (int i = 0; i < 60; ++i) {
            machine.WriteHostFile(
                "C:\\BULK\\D" + std::to_string(i % 7) + "\\F" + std::to_string(i) + ".DAT", "old");
        }
        const HostState before = StateOf(drive);
        const std::string savedConfig = machine.ReadHostFile("C:\\CONFIG.SYS");
        ASSERT_EQ(Run(machine, "save").status, 0);
        Install(machine);
        for (int i = 0; i < 150; ++i) {
            machine.WriteHostFile(
                "C:\\NEWBULK\\S" + std::to_string(i % 9) + "\\N" + std::to_string(i) + ".DAT",
                "new");
        }
        const HostState installed = StateOf(drive);
        const std::string installedConfig = machine.ReadHostFile("C:\\CONFIG.SYS");
        ASSERT_EQ(Run(machine, "find").status, 0);

        // quorin-cli itself is killed: the subshell execs it.
        std::string command = QuorinCliCommand(machine, "delete --yes");
        command.replace(command.find("&& env"), 6, "&& exec env");
        const unsigned delayMs = 10 + random() % 400;
        std::system(("(" + command + " >/dev/null 2>&1 </dev/null) & pid=$!; sleep " +
                     std::to_string(delayMs / 1000.0) +
                     "; kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null; true")
                        .c_str());

        if (fs::exists(machine.HostPath("C:\\QUORIN\\diffdata.dat"))) {
            const CliRun again = Run(machine, "delete --yes");
            EXPECT_THAT(again.err, HasSubstr("delete done")) << again.err;
        }
        HostState now = StateOf(drive);
        EXPECT_THAT(OldEntriesTouched(before, installed, now), IsEmpty());
        EXPECT_THAT(NewEntriesLeft(before, now, {}), IsEmpty());
        EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), savedConfig);
        EXPECT_EQ(ReadProfile(machine, kUserProfile), kUserProfileBefore);
        // Killed while it removed the work files, it may leave a saved state: a save goes on.
        EXPECT_THAT(Run(machine, "status").out, Not(HasSubstr("next: delete")));
        if (backup) {
            for (int run = 0; run < 4 && !Run(machine, "restore --list").out.empty(); ++run) {
                const CliRun restore = Run(machine, "restore");
                EXPECT_EQ(restore.status, 0) << restore.out << restore.err;
            }
            EXPECT_THAT(Run(machine, "restore --list").out, IsEmpty());
            // Every entry of the installation is back, of its type and with its bytes.
            now = StateOf(drive);
            std::vector<std::string> missing;
            for (const auto& [path, entry] : installed) {
                const auto found = now.find(path);
                if (found == now.end() || found->second.type != entry.type ||
                    found->second.data != entry.data) {
                    missing.push_back(path);
                }
            }
            EXPECT_THAT(missing, IsEmpty());
            EXPECT_EQ(machine.ReadHostFile("C:\\CONFIG.SYS"), installedConfig);
        }
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
