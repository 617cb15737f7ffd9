// The delete's answers to what can go wrong: the rows of its failure table, and the paths it must
// not guess about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "CliRun.h"
#include "WindowCycle.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/prf/FaultInjection.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

bool Everything(const std::string&) {
    return true;
}

class DeleteProgramTest : public ::testing::Test {
  protected:
    // Saves, lets `install` change the machine, finds and selects every item of both lists.
    void SaveChangeFind(const std::function<void(const FixtureMachine&)>& install) {
        cycle.Command(IDM_SAVE_SYSTEM);
        install(cycle.machine());
        cycle.Command(IDM_FIND_CHANGES);
        WindowCycle::Select(Program().windows.filePage.list, Everything);
        WindowCycle::Select(Program().windows.profilePage.list, Everything);
        cycle.TakeBoxes();
    }

    // The boxes of the delete other than its questions.
    std::vector<std::string> DeleteAndTakeMessages() {
        cycle.Command(IDM_DELETE_PROGRAM);
        std::vector<std::string> messages;
        for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
            if (!IsDeleteQuestion(box)) {
                messages.push_back(box.caption + " | " + box.text);
            }
        }
        return messages;
    }

    bool Exists(std::string_view os2Path) {
        return fs::exists(fs::symlink_status(cycle.machine().HostPath(os2Path)));
    }

    WindowCycle cycle;
};

// A CONFIG.SYS that cannot be written back stops the delete before it touches anything, and a
// second delete finishes the job once the way is clear. Without a CONFIG.SAV there is nothing to
// write back and nothing to wait for: the delete goes on.
TEST_F(DeleteProgramTest, AFailedRestoreKeepsEveryWorkFileAndTheNextDeleteFinishes) {
    SaveChangeFind([](const FixtureMachine& m) {
        m.WriteHostFile("C:\\CONFIG.SYS", m.ReadHostFile("C:\\CONFIG.SYS") + "SET NEW=1\r\n");
        m.WriteHostFile("C:\\DATA\\setup.log", "new");
    });
    const std::string installed = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
    const std::set<std::string> workFiles = WorkFilesPresent(cycle.machine());
    chmod(cycle.machine().HostPath("C:\\CONFIG.SYS").c_str(), 0444);

    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("Quorin Nuvel | Fehler beim Überschreiben der Datei CONFIG.SYS !"));
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\CONFIG.SYS"), installed);
    EXPECT_TRUE(Exists("C:\\DATA\\setup.log"));
    EXPECT_EQ(WorkFilesPresent(cycle.machine()), workFiles);
    EXPECT_EQ(cycle.StatusLine1(), "Löschen nicht abgeschlossen !");
    EXPECT_TRUE(cycle.SaveEnabled() && cycle.FindEnabled() && cycle.DeleteEnabled());

    chmod(cycle.machine().HostPath("C:\\CONFIG.SYS").c_str(), 0644);
    EXPECT_THAT(DeleteAndTakeMessages(), IsEmpty());
    EXPECT_NE(cycle.machine().ReadHostFile("C:\\CONFIG.SYS"), installed);
    EXPECT_FALSE(Exists("C:\\DATA\\setup.log"));
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
}

TEST_F(DeleteProgramTest, WithoutCONFIGSAVTheRestOfTheDeleteStillRuns) {
    SaveChangeFind([](const FixtureMachine& m) {
        m.WriteHostFile("C:\\CONFIG.SYS", m.ReadHostFile("C:\\CONFIG.SYS") + "SET NEW=1\r\n");
        m.WriteHostFile("C:\\DATA\\setup.log", "new");
    });
    const std::string installed = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
    fs::remove(cycle.machine().HostPath("C:\\QUORIN\\CONFIG.SAV"));

    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("Quorin Nuvel | Fehler beim Überschreiben der Datei CONFIG.SYS !"));
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\CONFIG.SYS"), installed);
    EXPECT_FALSE(Exists("C:\\DATA\\setup.log"));
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
}

// Without the snapshot the delete cannot tell an old entry from a new one, so it acts on none.
TEST_F(DeleteProgramTest, AMissingSnapshotStopsTheDeleteBeforeItTouchesAnything) {
    SaveChangeFind([](const FixtureMachine& m) { m.WriteHostFile("C:\\DATA\\setup.log", "new"); });
    fs::remove(cycle.machine().HostPath("C:\\QUORIN\\DIRDATA.DAT"));
    const std::set<std::string> workFiles = WorkFilesPresent(cycle.machine());
    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("QuorinNuvel | Folgende Datei kann nicht geöffnet werden : "
                            "c:\\quorin\\DIRDATA.DAT"));
    EXPECT_TRUE(Exists("C:\\DATA\\setup.log"));
    EXPECT_EQ(WorkFilesPresent(cycle.machine()), workFiles);
    EXPECT_EQ(cycle.StatusLine1(), "Löschen nicht abgeschlossen !");
}

TEST_F(DeleteProgramTest, AMissingWorkFileIsReportedWithItsPathAndTheRestStillRuns) {
    SaveChangeFind([](const FixtureMachine&) {});
    fs::remove(cycle.machine().HostPath("C:\\QUORIN\\OS2SSAVE.INI"));
    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("QuorinNuvel | " + CannotDelete("c:\\quorin\\OS2SSAVE.INI")));
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
}

// An application that stays is a delete not completed: the work files stay for another attempt.
TEST_F(DeleteProgramTest, AnApplicationThatCannotBeDeletedIsReportedByName) {
    SaveChangeFind([](const FixtureMachine& m) {
        ProfileMap user = kUserProfileBefore;
        user["Stubborn"] = {{"k", Sz("v")}};
        WriteProfile(m, kUserProfile, user);
    });
    const std::set<std::string> workFiles = WorkFilesPresent(cycle.machine());
    PrfFailWritesAfterForTesting(0);
    const std::vector<std::string> messages = DeleteAndTakeMessages();
    PrfFailWritesAfterForTesting(-1);
    // One box: the delete is not complete, and what stays.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("Programm löschen wurde nicht abgeschlossen"));
    EXPECT_THAT(messages[0], EndsWith("\n\n" + CannotDelete("Stubborn")));
    EXPECT_THAT(ReadProfileApplications(cycle.machine(), kUserProfile), Contains("Stubborn"));
    EXPECT_EQ(WorkFilesPresent(cycle.machine()), workFiles);
    // The application is still there to be deleted: deselected, not taken out of the list.
    EXPECT_THAT(ListItems(Program().windows.profilePage.list), Contains("Stubborn"));
}

struct CaseTwinCase {
    const char* name;
    bool changedFiles;  // "Veränderte Dateien erkennen": snapshots of version 11
    bool backup;
};

class CaseTwinDeleteTest : public DeleteProgramTest,
                           public ::testing::WithParamInterface<CaseTwinCase> {
  protected:
    void Click(USHORT id) {
        WinSendMsg(WinWindowFromID(Program().windows.optionsPage2, id), BM_CLICK, nullptr, nullptr);
    }
};

// Names that differ only in letter case. Version 10 lists both under one lowered path, which could
// mean either: the delete refuses it and guesses at neither. Version 11 lists each as the host
// spells it, and the delete takes (or, with Backup, keeps) exactly those.
TEST_P(CaseTwinDeleteTest, AreRefusedInVersion10AndDeletedOneByOneInVersion11) {
    if (GetParam().changedFiles) {
        Click(IDC_CHANGED_FILES);
    }
    if (GetParam().backup) {
        Click(IDC_BACKUP);
    }
    SaveChangeFind([](const FixtureMachine& m) {
        m.WriteHostFile("C:\\NEWAPP\\Setup.log", "one");
        m.WriteHostFile("C:\\NEWAPP\\SETUP.LOG", "two");
        m.WriteHostFile("C:\\NEWAPP\\A\\2621A", "three");
        m.WriteHostFile("C:\\NEWAPP\\a\\2621a", "four");
        m.WriteHostFile("C:\\NEWAPP\\other.txt", "five");
    });
    const std::vector<std::string> messages = DeleteAndTakeMessages();
    const std::vector<std::pair<std::string, std::string>> twins = {
        {"C:\\NEWAPP\\Setup.log", "one"},
        {"C:\\NEWAPP\\SETUP.LOG", "two"},
        {"C:\\NEWAPP\\A\\2621A", "three"},
        {"C:\\NEWAPP\\a\\2621a", "four"}};
    EXPECT_FALSE(Exists("C:\\NEWAPP\\other.txt"));
    if (!GetParam().changedFiles) {
        const auto ambiguous = [](const std::string& path) {
            return CannotDelete(path) +
                   "\n(mehrere Einträge, die sich nur in Groß- und Kleinschreibung unterscheiden)";
        };
        EXPECT_THAT(messages,
                    ElementsAre(NotDeletedBox(
                        {ambiguous("c:\\newapp\\a"), ambiguous("c:\\newapp\\a\\2621a"),
                         ambiguous("c:\\newapp\\a"), ambiguous("c:\\newapp\\a\\2621a"),
                         ambiguous("c:\\newapp\\setup.log"), ambiguous("c:\\newapp\\setup.log"),
                         CannotDelete("c:\\newapp")})));
        for (const auto& [path, content] : twins) {
            EXPECT_EQ(cycle.machine().ReadHostFile(path), content) << path;
        }
        return;
    }
    EXPECT_THAT(messages, IsEmpty());
    EXPECT_FALSE(Exists("C:\\NEWAPP"));
    if (GetParam().backup) {
        // Each twin comes back under its own spelling, not into the other.
        const CliRun restore = RunQuorinCli(cycle.machine(), "restore");
        EXPECT_EQ(restore.status, 0) << restore.out << restore.err;
        for (const auto& [path, content] : twins) {
            EXPECT_EQ(cycle.machine().ReadHostFile(path), content) << path;
        }
        EXPECT_EQ(cycle.machine().ReadHostFile("C:\\NEWAPP\\other.txt"), "five");
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CaseTwinDeleteTest,
                         ::testing::Values(CaseTwinCase{"Version10", false, false},
                                           CaseTwinCase{"Version10WithBackup", false, true},
                                           CaseTwinCase{"Version11", true, false},
                                           CaseTwinCase{"Version11WithBackup", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeleteProgramTest, APathLongerThan260BytesIsReadWholeAndDeletedExactly) {
    const std::string folder = "C:\\NEWAPP\\" + std::string(150, 'd');
    const std::string file = folder + "\\" + std::string(150, 'f');
    // The path cut at 259 bytes names this other new file, which the user keeps.
    const std::string cut = file.substr(0, 259);
    cycle.Command(IDM_SAVE_SYSTEM);
    cycle.machine().WriteHostFile(file, "deep");
    cycle.machine().WriteHostFile(cut, "kept");
    cycle.Command(IDM_FIND_CHANGES);
    std::string cutItem = "neu : " + cut;
    std::transform(cutItem.begin(), cutItem.end(), cutItem.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(WindowCycle::Select(Program().windows.filePage.list,
                                  [&](const std::string& item) { return item != cutItem; }),
              3);
    cycle.TakeBoxes();

    const std::string lowerFolder = cutItem.substr(6, 10 + 150);
    EXPECT_THAT(
        DeleteAndTakeMessages(),
        ElementsAre(NotDeletedBox({CannotDelete(lowerFolder), CannotDelete("c:\\newapp")})));
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(cycle.machine().ReadHostFile(cut), "kept");
}

TEST_F(DeleteProgramTest, ALinePastWhatAShortCountsIsDeletedAndNoOtherLine) {
    // 70,000 lines; only the last is selected. Its index cut to 16 bits would name the line
    // 70,000 - 65,536 = 4,464, another new file that the user keeps.
    cycle.Command(IDM_SAVE_SYSTEM);
    cycle.machine().WriteHostFile("C:\\NEWAPP\\FAR.TXT", "far");
    cycle.machine().WriteHostFile("C:\\NEWAPP\\NEAR.TXT", "near");
    cycle.Command(IDM_FIND_CHANGES);
    const HWND list = Program().windows.filePage.list;
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    for (LONG row = 0; row < 70000; ++row) {
        const std::string line =
            row == 4464 ? "neu : c:\\newapp\\near.txt" : "neu : c:\\bulk\\f" + std::to_string(row);
        AppendListLine(list, line.c_str());
    }
    AppendListLine(list, "neu : c:\\newapp\\far.txt");
    WinSendMsg(list, LM_SELECTITEM, MPFROMINDEX(70000), MPFROMSHORT(TRUE));
    cycle.TakeBoxes();

    cycle.Command(IDM_DELETE_PROGRAM);
    EXPECT_FALSE(Exists("C:\\NEWAPP\\FAR.TXT"));
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\NEWAPP\\NEAR.TXT"), "near");
}

TEST_F(DeleteProgramTest, ALinkToAFolderGoesAsTheLinkAndNothingBehindItIsTouched) {
    SaveChangeFind([](const FixtureMachine& m) {
        m.Mkdir("C:\\NEWAPP");
        fs::create_directory_symlink(m.HostPath("C:\\DATA"), m.HostPath("C:\\NEWAPP\\data"));
        fs::create_directory_symlink(m.root() + "/outside", m.HostPath("C:\\NEWAPP\\out"));
    });
    EXPECT_THAT(DeleteAndTakeMessages(), IsEmpty());
    EXPECT_FALSE(Exists("C:\\NEWAPP"));
    EXPECT_TRUE(Exists("C:\\DATA\\letter.txt"));
    EXPECT_TRUE(fs::exists(OutsideTarget(cycle.machine())));
}

}  // namespace
