// Work files survive kills: a child process writes one kind of work file again and again, each run
// from one of two inputs, and is killed at a random moment, many times over. Afterwards the file
// is always one of the two complete results (or absent, where a run removes it first), never a
// part of one, and at most the last child's temporary file is left in its folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CrashInputs.h"
#include "FixtureMachine.h"

namespace {

constexpr int kKills = 200;

struct KindCase {
    const char* kind;
    const char* file;  // the work file, as an OS/2 path
    bool mayBeAbsent;  // each run removes the file before it writes it anew
};

const KindCase kKinds[] = {
    {"dirdata", "C:\\QUORIN\\DIRDATA.DAT", false},
    {"diffdata", "C:\\QUORIN\\diffdata.dat", false},
    {"configdif", "C:\\QUORIN\\CONFIG.DIF", false},
    {"os2save", "C:\\QUORIN\\OS2SAVE.INI", false},
    {"diffini", "DIFF.INI", true},
};

class CrashConsistencyTest : public ::testing::TestWithParam<KindCase> {
  protected:
    CrashConsistencyTest() {
        MakeCrashFiles(machine.HostPath(std::string(kCrashTree) + "\\base"));
        machine.WriteHostFile("C:\\CONFIG.SYS", CrashConfigSys(-1));
        machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", CrashConfigSys(-1));
        machine.WriteHostFile("C:\\OS2\\OS2.INI", CrashUserProfile(-1));
        machine.WriteHostFile("C:\\QUORIN\\OS2SAVE.INI", CrashUserProfile(-1));
    }

    // Starts the child on this machine for a kind of work file; `mode` as its command line after
    // the kind.
    pid_t Start(const std::string& kind, const std::vector<std::string>& mode) const {
        std::vector<std::string> words = {CRASH_WRITER, kind};
        words.insert(words.end(), mode.begin(), mode.end());
        std::vector<std::string> environment = {"OS2_DRIVES=C:=" + machine.DriveFolder('C'),
                                                "OS2_BOOTDRIVE=C"};
        std::vector<char*> argv, envp;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string cwd = machine.cwd();
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(cwd.c_str()) == 0) {
                execve(argv[0], argv.data(), envp.data());
            }
            _exit(127);
        }
        return child;
    }

    static int Wait(pid_t child) {
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    // The complete file for one input state.
    std::string Complete(int state) const {
        const int status = Wait(Start(GetParam().kind, {"once", std::to_string(state)}));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        return machine.ReadHostFile(GetParam().file);
    }

    int TemporaryFiles() const {
        const std::filesystem::path folder =
            std::filesystem::path(machine.HostPath(GetParam().file)).parent_path();
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            count += entry.path().filename().string().starts_with(".quorin-") ? 1 : 0;
        }
        return count;
    }

    FixtureMachine machine;
};

TEST_P(CrashConsistencyTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    const KindCase& kind = GetParam();
    if (std::string_view(kind.kind) == "diffdata") {
        // The scan compares with a snapshot of the base tree; both states add files to it.
        ASSERT_EQ(Wait(Start("dirdata", {"once", "0"})), 0);
        MakeCrashFiles(machine.HostPath(std::string(kCrashTree) + "\\new"));
    }
    // A first round makes every work file exist, as it will while the child loops (a snapshot
    // lists the program directory).
    Complete(0);
    Complete(1);
    const auto started = std::chrono::steady_clock::now();
    const std::string first = Complete(0);
    const auto once = std::chrono::steady_clock::now() - started;
    const std::string second = Complete(1);
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);

    // Kills land anywhere from the child's start to a few runs in.
    std::mt19937 random(4242);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(once).count() * 3);
    int seenFirst = 0, seenSecond = 0, absent = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = Start(kind.kind, {});
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        Wait(child);
        if (!std::filesystem::exists(machine.HostPath(kind.file))) {
            ++absent;
            continue;
        }
        const std::string now = machine.ReadHostFile(kind.file);
        seenFirst += now == first ? 1 : 0;
        seenSecond += now == second ? 1 : 0;
        ASSERT_TRUE(now == first || now == second)
            << "kill " << kill << ": " << now.size() << " bytes, neither run's whole file";
    }
    std::printf("%s: %d kills: %d first, %d second, %d absent\n", kind.kind, kKills, seenFirst,
                seenSecond, absent);
    EXPECT_GT(seenFirst, 0);
    EXPECT_GT(seenSecond, 0);
    if (!kind.mayBeAbsent) {
        EXPECT_EQ(absent, 0);
    }
    // Each writer removes what dead writers left: only the last child's file may remain.
    EXPECT_LE(TemporaryFiles(), 1);
}

INSTANTIATE_TEST_SUITE_P(WorkFiles, CrashConsistencyTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.kind); });

}  // namespace
