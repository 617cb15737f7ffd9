// The delete's answers to what can go wrong: the rows of its failure table, and the paths it must
// not guess about.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "WindowCycle.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/prf/FaultInjection.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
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
            if (box.caption != "Lösche Datei :") {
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

// CONFIG.SAV is given up only once CONFIG.SYS is back; every other work file goes either way.
struct RestoreFailure {
    const char* name;
    std::function<void(const FixtureMachine&)> spoil;
};
const RestoreFailure kRestoreFailures[] = {
    {"CONFIG.SAV missing",
     [](const FixtureMachine& m) { fs::remove(m.HostPath("C:\\QUORIN\\CONFIG.SAV")); }},
    {"CONFIG.SYS read-only",
     [](const FixtureMachine& m) { chmod(m.HostPath("C:\\CONFIG.SYS").c_str(), 0444); }},
};

TEST_F(DeleteProgramTest, AFailedRestoreKeepsCONFIGSYSAsItIsAndCONFIGSAVForLater) {
    for (const RestoreFailure& failure : kRestoreFailures) {
        SCOPED_TRACE(failure.name);
        SaveChangeFind([](const FixtureMachine& m) {
            m.WriteHostFile("C:\\CONFIG.SYS", m.ReadHostFile("C:\\CONFIG.SYS") + "SET NEW=1\r\n");
        });
        const std::string installed = cycle.machine().ReadHostFile("C:\\CONFIG.SYS");
        failure.spoil(cycle.machine());

        std::vector<MessageBoxRequest> boxes;
        cycle.Command(IDM_DELETE_PROGRAM);
        boxes = cycle.TakeBoxes();

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Fehler beim Überschreiben der Datei CONFIG.SYS !");
        EXPECT_EQ(boxes[0].caption, "Quorin Nuvel");
        EXPECT_EQ(boxes[0].style, 64u);
        EXPECT_EQ(boxes[0].owner, HWND_DESKTOP);
        EXPECT_EQ(cycle.machine().ReadHostFile("C:\\CONFIG.SYS"), installed);
        const std::set<std::string> kept =
            fs::exists(cycle.machine().HostPath("C:\\QUORIN\\CONFIG.SAV"))
                ? std::set<std::string>{"CONFIG.SAV"}
                : std::set<std::string>{};
        EXPECT_EQ(WorkFilesPresent(cycle.machine()), kept);
        EXPECT_TRUE(cycle.SaveEnabled());
        chmod(cycle.machine().HostPath("C:\\CONFIG.SYS").c_str(), 0644);
    }
}

// With a snapshot of version 11 a file the installation rewrote is listed as changed: the delete
// neither asks about it nor touches it, and still reaches the new entry below it.
TEST_F(DeleteProgramTest, AChangedEntryIsDeselectedAndLeftAlone) {
    ProfileMap settings = ReadProfile(cycle.machine(), "C:\\QUORIN\\QUORIN.INI");
    settings["Program"]["Version"] = U16Le(11);
    WriteProfile(cycle.machine(), "C:\\QUORIN\\QUORIN.INI", settings);
    SaveChangeFind([](const FixtureMachine& m) {
        m.WriteHostFile("C:\\DATA\\letter.txt", "rewritten by the installation");
        m.WriteHostFile("C:\\DATA\\setup.log", "new");
    });
    ASSERT_THAT(ListItems(Program().windows.filePage.list),
                Contains("geändert : c:\\data\\letter.txt"));

    cycle.Command(IDM_DELETE_PROGRAM);
    std::vector<std::string> questions;
    for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
        if (box.caption == "Lösche Datei :") {
            questions.push_back(box.text);
        }
    }
    EXPECT_THAT(questions, Contains("c:\\data\\setup.log"));
    EXPECT_THAT(questions, ::testing::Not(Contains("c:\\data\\letter.txt")));
    EXPECT_EQ(cycle.machine().ReadHostFile("C:\\DATA\\letter.txt"),
              "rewritten by the installation");
    EXPECT_FALSE(Exists("C:\\DATA\\setup.log"));
}

TEST_F(DeleteProgramTest, AMissingWorkFileIsReportedWithItsPathAndTheRestStillRuns) {
    SaveChangeFind([](const FixtureMachine&) {});
    fs::remove(cycle.machine().HostPath("C:\\QUORIN\\DIRDATA.DAT"));
    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("QuorinNuvel | " + CannotDelete("c:\\quorin\\DIRDATA.DAT")));
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
}

TEST_F(DeleteProgramTest, AnApplicationThatCannotBeDeletedIsReportedByName) {
    SaveChangeFind([](const FixtureMachine& m) {
        ProfileMap user = kUserProfileBefore;
        user["Stubborn"] = {{"k", Sz("v")}};
        WriteProfile(m, kUserProfile, user);
    });
    PrfFailWritesAfterForTesting(0);
    const std::vector<std::string> messages = DeleteAndTakeMessages();
    PrfFailWritesAfterForTesting(-1);
    EXPECT_THAT(messages, ElementsAre("QuorinNuvel | " + CannotDelete("Stubborn")));
    EXPECT_THAT(ReadProfileApplications(cycle.machine(), kUserProfile), Contains("Stubborn"));
}

TEST_F(DeleteProgramTest, NamesDifferingOnlyInCaseAreNeitherDeletedNorGuessedAt) {
    SaveChangeFind([](const FixtureMachine& m) {
        m.WriteHostFile("C:\\NEWAPP\\Setup.log", "one");
        m.WriteHostFile("C:\\NEWAPP\\SETUP.LOG", "two");
        m.WriteHostFile("C:\\NEWAPP\\other.txt", "three");
    });
    const std::vector<std::string> messages = DeleteAndTakeMessages();
    const std::string ambiguous =
        "QuorinNuvel | " + CannotDelete("c:\\newapp\\setup.log") +
        "\n(mehrere Einträge, die sich nur in Groß- und Kleinschreibung unterscheiden)";
    EXPECT_THAT(messages,
                ElementsAre(ambiguous, ambiguous, "QuorinNuvel | " + CannotDelete("c:\\newapp")));
    EXPECT_TRUE(Exists("C:\\NEWAPP\\Setup.log"));
    EXPECT_TRUE(Exists("C:\\NEWAPP\\SETUP.LOG"));
    EXPECT_FALSE(Exists("C:\\NEWAPP\\other.txt"));
}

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
    EXPECT_THAT(DeleteAndTakeMessages(),
                ElementsAre("QuorinNuvel | " + CannotDelete(lowerFolder),
                            "QuorinNuvel | " + CannotDelete("c:\\newapp")));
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
