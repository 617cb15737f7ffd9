// Quorin on a plain Linux system: two ordinary folders made drives with init --map, no CONFIG.SYS
// and no profile anywhere, and every later step run without OS2_DRIVES. The cycle does its
// file-system work and gives the folders back, without a single error; a machine that has a
// CONFIG.SYS keeps its errors.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "CycleMachine.h"
#include "FixtureMachine.h"
#include "WindowCycle.h"
#include "platform/pm/Controls.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr std::string_view kPlainNote = "Auf dem Startlaufwerk C: gibt es keine CONFIG.SYS";

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << content;
}

// C: a home folder holding documents and the program directory quorin; D: an "/opt".
class PlainMachineTest : public ::testing::Test {
  protected:
    PlainMachineTest() {
        WriteFile(home + "/docs/letter.txt", "Liebe Anna");
        WriteFile(home + "/.config/editor/rc", "tabs=4");
        WriteFile(opt + "/old/bin/tool", "old tool");
        fs::create_directories(programDirectory);
    }

    // quorin-cli in the program directory, without OS2_BOOTDRIVE, and with OS2_DRIVES only when
    // `drives` are given.
    CliRun Run(const std::string& arguments, std::string drives = {}) const {
        CliPlace place;
        place.folder = programDirectory;
        place.drives = std::move(drives);
        place.bootDrive = '\0';
        place.driveVariable = !place.drives.empty();
        return RunQuorinCli(machine, arguments, place);
    }

    // Both drives, without Quorin's own folders: the program directory with its work files and
    // backup runs, and the run folders at the top of D:.
    HostTree Drives() const {
        HostTree tree;
        for (const auto& [path, entry] : TreeOf(home)) {
            if (!path.starts_with("quorin")) {
                tree["C/" + path] = entry;
            }
        }
        for (const auto& [path, entry] : TreeOf(opt)) {
            if (!path.starts_with(".quorin-backup")) {
                tree["D/" + path] = entry;
            }
        }
        return tree;
    }

    FixtureMachine machine;
    const std::string home = machine.root() + "/home/anna";
    const std::string opt = machine.root() + "/opt";
    const std::string programDirectory = home + "/quorin";
};

// No error, in any spelling the program has, and no warning.
void ExpectNoError(const CliRun& run) {
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* error : {"Fehler", "nicht gefunden", "kann nicht", "warning", "error"}) {
        EXPECT_THAT(run.err, Not(HasSubstr(error))) << run.err;
    }
}

TEST_F(PlainMachineTest, TheWholeCycleGivesTheFoldersBackWithoutAnError) {
    const CliRun init = Run("init --map C=" + home + " --map D=" + opt);
    ExpectNoError(init);
    EXPECT_THAT(init.err, HasSubstr("init done: c:\\quorin is a program directory; drives "
                                    "C: D:"));
    const CliRun status = Run("status");
    ExpectNoError(status);
    EXPECT_THAT(status.out, HasSubstr("drives (QUORIN.DRV):\n  C: HPFS         " + home +
                                      "  (boot drive)\n  D: HPFS         " + opt + "\n"));
    const HostTree before = Drives();

    const CliRun save = Run("save");
    ExpectNoError(save);
    EXPECT_EQ(Count(save.err, kPlainNote), 1U) << save.err;
    EXPECT_THAT(save.err, HasSubstr("save done: DIRDATA.DAT in c:\\quorin"));
    for (const char* copy : {"CONFIG.SAV", "OS2SAVE.INI", "OS2SSAVE.INI"}) {
        EXPECT_FALSE(fs::exists(programDirectory + "/" + copy)) << copy;
    }

    // The installation: a program in /opt, its settings in the home folder, a changed document.
    WriteFile(opt + "/app/bin/app", "new program");
    WriteFile(opt + "/app/share/README", "read me");
    WriteFile(home + "/.config/app/settings", "on");
    const CliRun find = Run("find");
    ExpectNoError(find);
    EXPECT_EQ(Count(find.err, kPlainNote), 1U) << find.err;
    EXPECT_EQ(find.out,
              "[Config.Sys]\n[USER.INI]\n[Dateisystem]\n"
              "neu : c:\\.config\\app\nneu : c:\\.config\\app\\settings\n"
              "neu : d:\\app\nneu : d:\\app\\bin\nneu : d:\\app\\bin\\app\n"
              "neu : d:\\app\\share\nneu : d:\\app\\share\\README\n");

    const CliRun deleted = Run("delete --yes");
    ExpectNoError(deleted);
    EXPECT_EQ(Count(deleted.err, kPlainNote), 1U) << deleted.err;
    EXPECT_THAT(deleted.err, HasSubstr("delete done: work files removed"));
    EXPECT_THAT(Differences(before, Drives()), IsEmpty());
    EXPECT_THAT(Run("status").out, HasSubstr("next: save"));
}

TEST_F(PlainMachineTest, ABootDriveWithConfigSysButNoProfileStillFailsTheSave) {
    // The same folders with a CONFIG.SYS that names no profile: the machine is not plain, and a
    // save without its profiles is no save.
    WriteFile(home + "/CONFIG.SYS", "SET PATH=C:\\OS2\r\n");
    ASSERT_EQ(Run("init --map C=" + home + " --map D=" + opt).status, 0);
    const CliRun save = Run("save");
    EXPECT_EQ(save.status, 1);
    EXPECT_THAT(save.err, HasSubstr("USER_INI nicht gefunden"));
    EXPECT_THAT(save.err, Not(HasSubstr(kPlainNote)));
}

TEST_F(PlainMachineTest, TheEnvironmentWinsOverTheStoredTable) {
    ASSERT_EQ(Run("init --map C=" + home + " --map D=" + opt).status, 0);
    const std::string other = machine.root() + "/other";
    fs::create_directories(other);
    const CliRun withVariable = Run("status", "C:=" + home + ";E:=" + other);
    EXPECT_EQ(withVariable.status, 0) << withVariable.err;
    EXPECT_THAT(withVariable.out, HasSubstr("drives (OS2_DRIVES):\n  C: HPFS         " + home +
                                            "  (boot drive)\n  E: HPFS         " + other + "\n"));
    CliPlace bootOnly;
    bootOnly.folder = programDirectory;
    bootOnly.bootDrive = 'D';
    bootOnly.driveVariable = false;
    const CliRun bootVariable = RunQuorinCli(machine, "status", bootOnly);
    EXPECT_THAT(bootVariable.out, HasSubstr("drives (QUORIN.DRV):\n  C: HPFS         " + home +
                                            "\n  D: HPFS         " + opt + "  (boot drive)\n"));
}

// The same cycle in the window, on the lived-in fixture machine once its CONFIG.SYS is gone: one
// box per step says so, the CONFIG.SYS and USER.INI pages say it too, and no error box comes.
TEST(PlainMachineWindowTest, TheCycleInTheWindowSaysOnceThatThereIsNoConfigSysAndNothingElse) {
    WindowCycle cycle;
    fs::remove(cycle.machine().HostPath("C:\\CONFIG.SYS"));
    cycle.machine().Reboot();
    cycle.TakeBoxes();
    const std::string note =
        "Auf dem Startlaufwerk C: gibt es keine CONFIG.SYS\nund damit kein Profil (OS2.INI, "
        "OS2SYS.INI).\n";

    cycle.Command(IDM_SAVE_SYSTEM);
    EXPECT_EQ(cycle.StatusLine1(), "Sichern des Systems beendet !");
    std::vector<MessageBoxRequest> boxes = cycle.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text,
              "Das System wird gesichert. Dazu gehört\nnur das Dateisystem:\n" + note);

    cycle.machine().WriteHostFile("C:\\APPS\\WERKZEUG\\TOOL.EXE", "new");
    cycle.Command(IDM_FIND_CHANGES);
    EXPECT_EQ(cycle.StatusLine1(), "Analyse des Systems beendet !");
    boxes = cycle.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].caption, "Neues Programm aufnehmen");
    const WindowRegistry& windows = Program().windows;
    EXPECT_EQ(ListItems(windows.configPage.list),
              std::vector<std::string>{"Keine CONFIG.SYS auf Laufwerk C: - nichts zu vergleichen"});
    EXPECT_THAT(ListItems(windows.profilePage.list), IsEmpty());
    EXPECT_EQ(ListItems(windows.profileWindows.valueList),
              std::vector<std::string>{
                  "Kein Profil (keine CONFIG.SYS auf Laufwerk C:) - nichts zu vergleichen"});
    // The furnished machine has C:\\APPS; its settings keep snapshots of version 10 (lowered).
    EXPECT_EQ(ListItems(windows.filePage.list),
              (std::vector<std::string>{"neu : c:\\apps\\werkzeug",
                                        "neu : c:\\apps\\werkzeug\\tool.exe"}));

    WindowCycle::Select(windows.filePage.list, [](const std::string&) { return true; });
    cycle.Command(IDM_DELETE_PROGRAM);
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
    boxes = cycle.TakeBoxes();
    ASSERT_EQ(boxes.size(), 3U);  // the word about the machine, then one question per entry
    EXPECT_EQ(boxes[0].text, "Gelöscht werden nur Dateien und Verzeichnisse:\n" + note);
    for (const MessageBoxRequest& box : boxes) {
        EXPECT_NE(box.style & MB_ERROR, MB_ERROR) << box.caption << ": " << box.text;
    }
    EXPECT_FALSE(fs::exists(cycle.machine().HostPath("C:\\APPS\\WERKZEUG")));
    EXPECT_FALSE(fs::exists(cycle.machine().HostPath("DIFF.INI")));
}

}  // namespace
