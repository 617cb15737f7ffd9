// What a backup run keeps is given back as it was: links as links with their targets (also a
// dangling one, one to a folder and one out of the drive), each file's mode, last write and bytes,
// each folder's mode and last write once what it holds is back.
// While kept, nothing is more readable than it was, and the run's folders are the owner's alone;
// the run's folder at the top of another drive is never listed by a scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "CliRun.h"
#include "CycleMachine.h"
#include "FixtureProfiles.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"
#include "platform/dos/Machine.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct stat StatOf(const std::string& hostPath) {
    struct stat info {};
    EXPECT_EQ(lstat(hostPath.c_str(), &info), 0) << hostPath;
    return info;
}

// Each entry below the folder (links not followed) with its type and mode, last write and its
// link target or bytes.
std::map<std::string, std::string> Described(const std::string& hostFolder) {
    std::map<std::string, std::string> described;
    for (const auto& entry : fs::recursive_directory_iterator(hostFolder)) {
        const struct stat info = StatOf(entry.path().string());
        std::string text = std::to_string(info.st_mode) + " " +
                           std::to_string(info.st_mtim.tv_sec) + "." +
                           std::to_string(info.st_mtim.tv_nsec);
        if (S_ISLNK(info.st_mode)) {
            text += " -> " + fs::read_symlink(entry.path()).string();
        } else if (S_ISREG(info.st_mode)) {
            std::ifstream file(entry.path(), std::ios::binary);
            text += " " + std::string(std::istreambuf_iterator<char>(file), {});
        }
        described[entry.path().lexically_relative(hostFolder).string()] = text;
    }
    return described;
}

void SetLastWrite(const std::string& hostPath, time_t seconds) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << hostPath;
}

// Where each piece goes: by rename into the run's folder on its drive, or, where a file in the
// way keeps that folder from being made, copied into the run folder of the program directory.
enum class Keeping { Renamed, Copied };

class KeptEntryTest : public ::testing::TestWithParam<Keeping> {
  protected:
    KeptEntryTest() {
        if (GetParam() == Keeping::Copied) {
            machine.WriteHostFile("D:\\.quorin-backup", "in the way");
        }
        machine.WriteHostFile("D:\\APP\\Run.exe", "program");
        chmod(machine.HostPath("D:\\APP\\Run.exe").c_str(), 0755);
        machine.WriteHostFile("D:\\APP\\Secret.key", "secret");
        chmod(machine.HostPath("D:\\APP\\Secret.key").c_str(), 0600);
        machine.WriteHostFile("D:\\APP\\Old.txt", "old");
        SetLastWrite(machine.HostPath("D:\\APP\\Old.txt"), 946684800);  // 2000-01-01
        fs::create_directory(machine.HostPath("D:\\APP\\Lib"));
        fs::create_symlink("Run.exe", machine.HostPath("D:\\APP\\ToFile"));
        fs::create_symlink("Missing.dll", machine.HostPath("D:\\APP\\Dangling"));
        fs::create_symlink("Lib", machine.HostPath("D:\\APP\\ToFolder"));
        fs::create_symlink(machine.root(), machine.HostPath("D:\\APP\\OutOfDrive"));
        chmod(machine.HostPath("D:\\APP\\Lib").c_str(), 0750);
        SetLastWrite(machine.HostPath("D:\\APP\\Lib"), 978307200);  // 2001-01-01
        machine.WriteHostFile("C:\\TOOLS\\Own.cfg", "own");
        chmod(machine.HostPath("C:\\TOOLS\\Own.cfg").c_str(), 0600);
        chmod(machine.HostPath("D:\\APP").c_str(), 0555);
        for (const char* folder : {"D:\\APP", "C:\\TOOLS"}) {
            SetLastWrite(machine.HostPath(folder), 1009843200);  // 2002-01-01
        }
    }

    // As the delete removes them once they are empty: the last found first.
    static constexpr const char* kFolders[] = {"d:\\app\\lib", "d:\\app", "c:\\tools"};

    static constexpr const char* kFiles[] = {
        "d:\\app\\run.exe",  "d:\\app\\secret.key", "d:\\app\\old.txt",    "d:\\app\\tofile",
        "d:\\app\\dangling", "d:\\app\\tofolder",   "d:\\app\\outofdrive", "c:\\tools\\own.cfg",
    };

    std::map<std::string, std::string> Drives() const {
        std::map<std::string, std::string> both;
        for (const char letter : {'C', 'D'}) {
            for (auto& [path, text] : Described(machine.DriveFolder(letter))) {
                if (letter == 'D' || path.rfind("TOOLS", 0) == 0) {
                    both[std::string(1, letter) + "/" + path] = text;
                }
            }
        }
        return both;
    }

    std::string OnlyRun() {
        const std::vector<std::string> runs = ListBackupRuns("C:\\QUORIN");
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? "" : runs.front();
    }

    FixtureMachine machine{{.drives = {{.letter = 'D'}}}};
};

TEST_P(KeptEntryTest, KeptAndPutBackAsItWas) {
    const bool renamed = GetParam() == Keeping::Renamed;
    const auto before = Drives();
    BackupRun run(0, "C:\\QUORIN");
    for (const char* file : kFiles) {
        EXPECT_TRUE(run.KeepFile(file)) << file;
    }
    for (const char* folder : kFolders) {
        EXPECT_TRUE(run.KeepFolder(folder)) << folder;
    }
    EXPECT_FALSE(fs::exists(machine.HostPath("D:\\APP")));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\TOOLS")));
    // While kept: the run's folders are the owner's alone, and the key is no more readable.
    const std::string onDrive =
        "D:\\.quorin-backup\\" + run.folder().substr(run.folder().rfind('\\') + 1);
    std::vector<std::string> folders = {"C:\\QUORIN\\BACKUP", run.folder(), run.folder() + "\\000"};
    if (renamed) {
        folders.insert(folders.end(), {"D:\\.quorin-backup", onDrive, onDrive + "\\000"});
    }
    for (const std::string& folder : folders) {
        EXPECT_EQ(StatOf(machine.HostPath(folder)).st_mode & 07777, 0700u) << folder;
    }
    const auto manifest = ReadBackupRun("C:\\QUORIN", OnlyRun());
    ASSERT_TRUE(manifest);
    for (const BackupEntry& entry : *manifest) {
        EXPECT_EQ(entry.store.rfind("D:", 0) == 0,
                  renamed && entry.kind == BackupKind::File && entry.name.rfind("d:", 0) == 0)
            << entry.name;
        if (entry.name == "d:\\APP\\Secret.key" || entry.name == "c:\\TOOLS\\Own.cfg") {
            const auto stored = machine.HostPath(StoredFilePath(run.folder(), entry.store));
            EXPECT_EQ(StatOf(stored).st_mode & 07777, 0600u) << entry.name;
        }
    }

    const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", OnlyRun());
    EXPECT_TRUE(report.AllRestored());
    EXPECT_EQ(Drives(), before);
    EXPECT_EQ(fs::is_regular_file(machine.HostPath("D:\\.quorin-backup")), !renamed)
        << "the run's folder on the drive goes with the run";
}

INSTANTIATE_TEST_SUITE_P(Keeping, KeptEntryTest,
                         ::testing::Values(Keeping::Renamed, Keeping::Copied),
                         [](const auto& info) {
                             return info.param == Keeping::Renamed ? "ByRename" : "ByCopy";
                         });

TEST(DriveRunScanTest, TheRunFolderOnAnotherDriveIsNoChange) {
    FixtureMachine machine{{.drives = {{.letter = 'D'}}}};
    machine.WriteHostFile("D:\\APP\\Old.txt", "old");
    // The settings of the cycle, with drive D: selected too.
    WriteCycleSettings(machine);
    for (const char* settings : {"QUORIN.INI", "C:\\QUORIN\\QUORIN.INI"}) {
        ProfileMap written = ReadProfile(machine, settings);
        written["Optionen"]["Drivemap"] = U32Le((1u << 2) | (1u << 3));
        WriteProfile(machine, settings, written);
    }
    const CliPlace both{
        .folder = "",
        .drives = "C:=" + machine.DriveFolder('C') + ";D:=" + machine.DriveFolder('D')};
    const CliRun save = RunQuorinCli(machine, "snapshot", both);
    ASSERT_EQ(save.status, 0) << save.out << save.err;
    BackupRun run(0, "C:\\QUORIN");
    ASSERT_TRUE(run.KeepFile("d:\\app\\old.txt"));
    ASSERT_TRUE(fs::exists(machine.HostPath("D:\\.quorin-backup")));

    const CliRun scan = RunQuorinCli(machine, "scan", both);
    ASSERT_EQ(scan.status, 0) << scan.out << scan.err;
    std::string changes = machine.ReadHostFile("C:\\QUORIN\\diffdata.dat");
    std::transform(changes.begin(), changes.end(), changes.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_THAT(changes, HasSubstr("old.txt"));
    EXPECT_THAT(changes, Not(HasSubstr("quorin-backup")));
}

}  // namespace
