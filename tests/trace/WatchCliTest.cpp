// quorin-cli watch on the lived-in machine of the CLI cycle, as root where the host offers
// fanotify and the proc connector: the installer is a shell script whose last writer is a
// detached grandchild, and the find that follows is the oracle of what the watch lists.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliMachineTest.h"
#include "platform/trace/WatchedCommand.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

class WatchCliTest : public CliMachineTest {
  protected:
    void SetUp() override {
        if (const std::string missing = WatchUnavailable(); !missing.empty()) {
            GTEST_SKIP() << "no watch on this host: " << missing;
        }
    }

    // An installer as a shell script outside the drives: new folders and files (one read-only,
    // a link out of the drive), an old file written into and one removed, a line added to
    // CONFIG.SYS, and a detached grandchild that writes once the script has ended. Meanwhile
    // it has a service of the host, a process outside its tree, write a log on the drive.
    std::string WriteInstaller() const {
        const std::string path = machine.root() + "/install.sh";
        const std::string go = machine.root() + "/go";
        const std::string written = machine.root() + "/written";
        mkfifo(go.c_str(), 0600);
        mkfifo(written.c_str(), 0600);
        const std::string service = "cd '" + machine.DriveFolder('C') + "' && read x < '" + go +
                                    "' && echo log > DATA/service.log && echo > '" + written + "'";
        EXPECT_EQ(std::system(("sh -c \"" + service + "\" > /dev/null 2>&1 &").c_str()), 0);
        std::ofstream(path) << "cd '" << machine.DriveFolder('C') << "' || exit 1\n"
                            << "echo > '" << go << "' && read x < '" << written << "'\n"
                            << "mkdir -p NEWAPP/BIN/PLUGINS\n"
                            << "echo program > NEWAPP/BIN/App.exe\n"
                            << "echo p1 > NEWAPP/BIN/PLUGINS/p1.dll\n"
                            << "echo read > NEWAPP/README.TXT && chmod 444 NEWAPP/README.TXT\n"
                            << "ln -s '" << OutsideTarget(machine) << "' NEWAPP/target.lnk\n"
                            << "echo more >> DATA/letter.txt\n"
                            << "rm DATA/existing.txt\n"
                            << "printf 'SET NEWAPP=C:\\\\NEWAPP\\r\\n' >> CONFIG.SYS\n"
                            << "setsid sh -c 'sleep 0.5; mkdir NEWAPP/LATE; echo late > "
                               "NEWAPP/LATE/log' > /dev/null 2>&1 &\n";
        return path;
    }
};

struct VersionCase {
    const char* name;
    unsigned version;
    // The old files the installer changed, as the lists spell them.
    std::set<std::string> changed;
    std::string serviceLog;  // what the service wrote
};

void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.name;
}

class WatchVersionTest : public WatchCliTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(WatchVersionTest, ListsWhatTheFindListsAndTheDeleteTakesItBack) {
    const VersionCase& c = GetParam();
    ProfileMap settings = ReadProfile(machine, "C:\\QUORIN\\QUORIN.INI");
    settings["Program"]["Version"] = U16Le(static_cast<std::uint16_t>(c.version));
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
    // A save records an entry written moments before it as of unknown stamp, which the find then
    // lists as changed: the fixture's files are made an hour old.
    for (const auto& entry : fs::recursive_directory_iterator(machine.DriveFolder('C'))) {
        fs::last_write_time(entry.path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    const HostTree before = Drive();

    const CliRun watch = Run("watch --grace 0.2 -- sh '" + WriteInstaller() + "'");
    ASSERT_EQ(watch.status, 0) << watch.err;
    EXPECT_THAT(Run("status").out, HasSubstr("next: delete"));
    const auto watched = Sections(watch.out);
    EXPECT_EQ(watched.at("Config.Sys"), std::set<std::string>{"SET NEWAPP=C:\\NEWAPP"});
    const std::set<std::string>& files = watched.at("Dateisystem");
    for (const std::string& changed : c.changed) {
        EXPECT_TRUE(files.contains("geändert : " + changed)) << watch.out;
    }
    EXPECT_TRUE(files.contains("außerhalb : " + c.serviceLog)) << watch.out;

    // A find against the same save walks the drive: it lists the same (with a snapshot of
    // version 10, which records no stamps, all but the changed files), but cannot tell the
    // service's log from the installation's files. The grandchild wrote after the script had
    // ended.
    const std::string watchedChanges = machine.ReadHostFile("C:\\QUORIN\\diffdata.dat");
    const CliRun find = Run("find");
    ASSERT_EQ(find.status, 0) << find.err;
    machine.WriteHostFile("C:\\QUORIN\\diffdata.dat", watchedChanges);
    std::set<std::string> walked = Sections(find.out).at("Dateisystem");
    for (const std::string& changed : c.changed) {
        walked.insert("geändert : " + changed);
    }
    EXPECT_EQ(walked.erase("neu : " + c.serviceLog), 1u);
    walked.insert("außerhalb : " + c.serviceLog);
    EXPECT_TRUE(walked.contains(c.version == 11 ? "neu : c:\\NEWAPP\\LATE\\log"
                                                : "neu : c:\\newapp\\late\\log"));
    EXPECT_EQ(files, walked);
    EXPECT_EQ(Sections(find.out).at("Config.Sys"), watched.at("Config.Sys"));

    // The delete acts on the watch's list again.
    const CliRun deleted = Run("delete --yes");
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    // Without a guard that keeps old content, the old files stay as the installer left them;
    // the service's log is none of the installation's.
    EXPECT_THAT(Differences(before, Drive()),
                UnorderedElementsAre("missing: DATA/existing.txt", "changed: DATA/letter.txt",
                                     "added: DATA/service.log"));
}

INSTANTIATE_TEST_SUITE_P(Versions, WatchVersionTest,
                         ::testing::Values(VersionCase{"Version10",
                                                       10,
                                                       {"c:\\config.sys", "c:\\data\\letter.txt"},
                                                       "c:\\data\\service.log"},
                                           VersionCase{"Version11",
                                                       11,
                                                       {"c:\\CONFIG.SYS", "c:\\DATA\\letter.txt"},
                                                       "c:\\DATA\\service.log"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without root there is no watch: it says what is missing, and neither saves nor runs anything.
TEST(WatchWithoutRootTest, SaysWhatIsMissingAndDoesNothing) {
    if (geteuid() != 0 || std::system("command -v setpriv > /dev/null") != 0) {
        GTEST_SKIP() << "needs root and setpriv to run quorin-cli as another user";
    }
    FixtureMachine machine;
    WriteCycleSettings(machine);
    FurnishMachine(machine);
    for (const auto& entry : fs::recursive_directory_iterator(machine.root())) {
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    }
    fs::permissions(machine.root(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const std::string errFile = machine.root() + "/err";
    std::ofstream{errFile};
    fs::permissions(errFile, fs::perms::others_write, fs::perm_options::add);
    const std::string script = machine.root() + "/unprivileged.sh";
    const std::string marker = machine.DriveFolder('C') + "/RAN";
    std::ofstream(script) << QuorinCliCommand(machine, "watch -- touch '" + marker + "'") << " 2> '"
                          << errFile << "'\n";
    const int status = std::system(
        ("setpriv --reuid=65534 --regid=65534 --clear-groups sh '" + script + "'").c_str());
    std::ifstream errors(errFile);
    const std::string err((std::istreambuf_iterator<char>(errors)), {});
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    EXPECT_THAT(err, HasSubstr("watching needs root"));
    EXPECT_THAT(err, HasSubstr("Nothing was done."));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\QUORIN\\DIRDATA.DAT")));
}

}  // namespace
