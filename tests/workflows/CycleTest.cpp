// The whole cycle in the window: save, an installation, find, select, delete. Afterwards the
// machine is as it was before the installation, except for what the user kept and what the
// installation removed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"
#include "WindowCycle.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Runs the window through save, an installation and find, then deletes with different selections
// and checks drive, user profile, work files and window state afterwards. SetUp records the
// notebook tabs and the drive before anything happens; the expected trees start from that record
// or from the drive as installed. SaveInstallFind comes first in a test: it checks the window step
// by step and leaves filled lists to select from. Boxes gather in the cycle until TakeBoxes
// fetches them, so the boxes of one step have to be taken before the next step raises more.
bool IsNewEntry(const std::string& item) {
    return item.rfind("neu : ", 0) == 0;
}

// Style and owner are left out of the joined text, so a test that cares about them has to look at
// the requests themselves. The order of the boxes is kept, which ElementsAre relies on.
std::vector<std::string> Texts(const std::vector<MessageBoxRequest>& boxes) {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : boxes) {
        texts.push_back(box.caption + " | " + box.text);
    }
    return texts;
}

class CycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops whatever the start of the window may have raised; it would otherwise be counted
        // among the boxes of the save.
        cycle.TakeBoxes();
        tabsBefore = NotebookTabs();
        driveBefore = TreeOf(cycle.machine().DriveFolder('C'));
    }

    // Save, install, find: the state in which the user selects what to delete.
    Installation SaveInstallFind() {
        cycle.Command(IDM_SAVE_SYSTEM);
        // This helper uses EXPECT and not ASSERT because a failing ASSERT returns without a value,
        // which does not compile in a function that returns an Installation.
        EXPECT_EQ(cycle.StatusLine1(), "Sichern des Systems beendet !");
        EXPECT_TRUE(cycle.SaveEnabled());
        EXPECT_TRUE(cycle.FindEnabled());
        EXPECT_FALSE(cycle.DeleteEnabled());
        EXPECT_EQ(
            WorkFilesPresent(cycle.machine()),
            (std::set<std::string>{"DIRDATA.DAT", "CONFIG.SAV", "OS2SAVE.INI", "OS2SSAVE.INI"}));
        const std::vector<MessageBoxRequest> saveBoxes = cycle.TakeBoxes();
        EXPECT_THAT(Texts(saveBoxes), ElementsAre("System wird gesichert | Das System wird "
                                                  "gesichert. Dazu gehören :\n- Config.sys\n- "
                                                  "OS2.INI und OS2SYS.INI\n- das Dateisystem \n"));

        // The installation has to fall between save and find, since find lists what differs from
        // the saved state. The lists below are compared in any order, but a missing, extra or
        // doubled line fails.
        const Installation installed = Install(cycle.machine());
        cycle.Command(IDM_FIND_CHANGES);
        EXPECT_EQ(cycle.StatusLine1(), "Analyse des Systems beendet !");
        EXPECT_TRUE(cycle.DeleteEnabled());
        const std::vector<MessageBoxRequest> findBoxes = cycle.TakeBoxes();
        EXPECT_EQ(findBoxes.size(), 1u) << ::testing::PrintToString(Texts(findBoxes));

        const WindowRegistry& windows = Program().windows;
        EXPECT_THAT(ListItems(windows.filePage.list),
                    UnorderedElementsAreArray(installed.newEntries));
        EXPECT_THAT(ListItems(windows.configPage.list),
                    UnorderedElementsAreArray(installed.configLines));
        EXPECT_THAT(ListItems(windows.profilePage.list),
                    UnorderedElementsAreArray(installed.applications));
        return installed;
    }

    // The drive as it was before the installation, without what the installation removed.
    HostTree ExpectedDrive() const {
        HostTree expected = driveBefore;
        expected.erase("DATA/existing.txt");
        expected.erase("OS2/OS2.INI");  // compared by content: the profile store rewrites it
        return expected;
    }

    HostTree DriveNow() {
        HostTree now = TreeOf(cycle.machine().DriveFolder('C'));
        // ExpectedDrive leaves out the same file. Dropped on one side only, it would turn up as a
        // difference.
        now.erase("OS2/OS2.INI");
        return now;
    }

    WindowCycle cycle;
    std::vector<std::string> tabsBefore;
    HostTree driveBefore;
};

TEST_F(CycleTest, DeletingEverythingFoundGivesBackTheMachineAsItWasBeforeTheInstallation) {
    const Installation installed = SaveInstallFind();
    const WindowRegistry& windows = Program().windows;
    // The count shows that the selection reached each new entry, so that a file left over later is
    // the delete's doing and not a gap in the selection.
    EXPECT_EQ(WindowCycle::Select(windows.filePage.list, IsNewEntry),
              static_cast<int>(installed.newEntries.size()));
    WindowCycle::Select(windows.profilePage.list, [](const std::string&) { return true; });
    // Leaves the main page on purpose: the check at the end that it is on top then passes only if
    // the delete brought it there.
    WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.filePage.pageId), nullptr);

    cycle.Command(IDM_DELETE_PROGRAM);

    // One question per new entry, files and folders alike, one per application, and nothing
    // else.
    std::vector<std::string> asked;
    std::vector<std::string> applicationsAsked;
    for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
        ASSERT_TRUE(IsDeleteQuestion(box)) << box.caption << ": " << box.text;
        EXPECT_EQ(box.style, 0x4001u);
        if (box.caption == kFileQuestion) {
            // The question holds the bare path, while the list line has a prefix: c:\newapp in the
            // box stands for "neu : c:\newapp" in the list. The prefix is put back so that the two
            // can be compared.
            asked.push_back("neu : " + box.text);
        } else {
            applicationsAsked.push_back(box.text);
        }
    }
    // The matcher counts as well as compares, so an entry asked about twice fails just like one
    // never asked about.
    EXPECT_THAT(asked, UnorderedElementsAreArray(installed.newEntries));
    EXPECT_THAT(applicationsAsked, UnorderedElementsAreArray(installed.applications));

    EXPECT_THAT(Differences(ExpectedDrive(), DriveNow()), IsEmpty());
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile), kUserProfileBefore);
    EXPECT_TRUE(std::filesystem::exists(OutsideTarget(cycle.machine())));
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());

    EXPECT_EQ(cycle.StatusLine1(), "Löschen beendet !");
    EXPECT_TRUE(cycle.SaveEnabled());
    // Find and delete work from the saved state, which has gone with the work files; only a new
    // save makes sense now.
    EXPECT_FALSE(cycle.FindEnabled());
    EXPECT_FALSE(cycle.DeleteEnabled());
    EXPECT_EQ(NotebookTabs(), tabsBefore);
    EXPECT_FALSE(windows.filePage.exists || windows.configPage.exists ||
                 windows.profilePage.exists);
    // The status line says the delete is done where the user can read it.
    EXPECT_EQ(LONGFROMMR(
                  WinSendMsg(windows.notebook, BKM_QUERYPAGEID, nullptr, MPFROM2SHORT(BKA_TOP, 0))),
              windows.mainPageId);
}

TEST_F(CycleTest, WhatTheUserKeptStaysAndEveryRefusalIsShownWithItsPath) {
    SaveInstallFind();
    const WindowRegistry& windows = Program().windows;
    // Everything selected; the user then cancels one plugin, and another vanishes meanwhile.
    WindowCycle::Select(windows.filePage.list, IsNewEntry);
    // "NewApp Plugins" is left unselected, so it must still be in the profile at the end.
    WindowCycle::Select(windows.profilePage.list,
                        [](const std::string& item) { return item == "NewApp"; });
    // The file goes after find has listed it, so its selected line now names nothing. The delete
    // has to report that and carry on with the rest.
    std::filesystem::remove(cycle.machine().HostPath("C:\\NEWAPP\\BIN\\PLUGINS\\p2.dll"));
    cycle.AnswerBy([](const MessageBoxRequest& box) -> ULONG {
        return box.text == "c:\\newapp\\bin\\plugins\\p1.dll" ? MBID_CANCEL : 0;
    });

    cycle.Command(IDM_DELETE_PROGRAM);

    std::vector<MessageBoxRequest> errors;
    for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
        if (!IsDeleteQuestion(box)) {
            errors.push_back(box);
        }
    }
    // The kept plugin holds its folder, and that one its parents: all said in one box at the end.
    EXPECT_THAT(
        Texts(errors),
        ElementsAre(NotDeletedBox({CannotFind("c:\\newapp\\bin\\plugins\\p2.dll"),
                                   CannotDelete("c:\\newapp\\bin\\plugins"),
                                   CannotDelete("c:\\newapp\\bin"), CannotDelete("c:\\newapp")})));
    for (const MessageBoxRequest& box : errors) {
        EXPECT_EQ(box.style, 64u);
        EXPECT_EQ(box.owner, windows.mainClient);
    }

    // Keeping p1.dll keeps the three folders above it, the same three that the box reports as not
    // deleted. Everything else that was installed must be gone.
    HostTree expected = ExpectedDrive();
    expected["NEWAPP"] = "dir";
    expected["NEWAPP/BIN"] = "dir";
    expected["NEWAPP/BIN/PLUGINS"] = "dir";
    expected["NEWAPP/BIN/PLUGINS/p1.dll"] = "file:plugin 1";
    EXPECT_THAT(Differences(expected, DriveNow()), IsEmpty());
    ProfileMap user = kUserProfileBefore;
    user["NewApp Plugins"] = {{"p1", Sz("C:\\NEWAPP\\BIN\\PLUGINS\\p1.dll")}};
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile), user);
    // Entries that were kept or refused do not hold the work files back.
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_TRUE(cycle.SaveEnabled());
    EXPECT_EQ(NotebookTabs(), tabsBefore);
}

TEST_F(CycleTest, WithNothingSelectedOnlyTheConfigurationAndTheWorkFilesGo) {
    SaveInstallFind();
    // Taken after find, so it includes the work files; those are removed from the expected tree
    // further down.
    const HostTree installedDrive = DriveNow();
    // The profile page selects its first application; the user takes that back.
    WinSendMsg(Program().windows.profilePage.list, LM_SELECTITEM,
               MPFROMSHORT(static_cast<USHORT>(LIT_NONE)), MPFROMSHORT(FALSE));

    // Starts the delete from the button on the main page, where the other tests use the menu
    // command.
    cycle.Command(Program().windows.mainPage, IDB_DELETE_PROGRAM);

    EXPECT_THAT(cycle.TakeBoxes(), IsEmpty());
    HostTree expected = installedDrive;
    expected["CONFIG.SYS"] = driveBefore.at("CONFIG.SYS");
    // Only entries that the save or later steps added to the program directory are dropped.
    // QUORIN/DIRDATA.DAT is missing from driveBefore and goes, while a file that was there from
    // the start stays expected.
    std::erase_if(expected, [this](const auto& entry) {
        return entry.first.rfind("QUORIN/", 0) == 0 && driveBefore.count(entry.first) == 0;
    });
    EXPECT_THAT(Differences(expected, DriveNow()), IsEmpty());
    EXPECT_EQ(ReadProfileApplications(cycle.machine(), kUserProfile).size(), 4u);
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_TRUE(cycle.SaveEnabled());
    EXPECT_FALSE(cycle.DeleteEnabled());
    EXPECT_EQ(NotebookTabs(), tabsBefore);
}

TEST_F(CycleTest, WithBackupOnTheDeleteIsTakenBackByteForByte) {
    SaveInstallFind();
    const WindowRegistry& windows = Program().windows;
    WinSendMsg(WinWindowFromID(windows.optionsPage2, IDC_BACKUP), BM_CLICK, nullptr, nullptr);
    // Without Backup there would be nothing to restore, so the test stops here if the click did
    // not set the option.
    ASSERT_EQ(Program().options.Backup, 1u);
    WindowCycle::Select(windows.filePage.list, IsNewEntry);
    WindowCycle::Select(windows.profilePage.list, [](const std::string&) { return true; });
    // The machine outside the program directory, where the work files and the backups live.
    const auto outside = [this] {
        HostTree tree = DriveNow();
        // The prefix has no slash, so the entry of the directory itself is dropped along with its
        // contents.
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind("QUORIN", 0) == 0; });
        return tree;
    };
    const std::string drive = cycle.machine().DriveFolder('C');
    // The restore is measured against the machine as installed, not as saved, so this state has to
    // be recorded before the delete.
    const HostTree installed = outside();
    const std::set<std::string> readOnlyInstalled = ReadOnlyEntries(drive);
    // The trees hold contents but not the read-only mark. This makes sure that at least one such
    // file exists, or the comparison of the marks after the restore would prove little.
    ASSERT_EQ(readOnlyInstalled.count("NEWAPP/README.TXT"), 1u);
    const ProfileMap userInstalled = ReadProfile(cycle.machine(), kUserProfile);

    cycle.Command(IDM_DELETE_PROGRAM);
    for (const MessageBoxRequest& box : cycle.TakeBoxes()) {
        EXPECT_TRUE(IsDeleteQuestion(box)) << box.caption << ": " << box.text;
    }
    HostTree expected = ExpectedDrive();
    std::erase_if(expected, [](const auto& entry) { return entry.first.rfind("QUORIN", 0) == 0; });
    EXPECT_THAT(Differences(expected, outside()), IsEmpty());
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile), kUserProfileBefore);
    EXPECT_THAT(WorkFilesPresent(cycle.machine()), IsEmpty());
    EXPECT_TRUE(cycle.SaveEnabled());

    // The restore runs through quorin-cli and not the window, so it has to work from what the
    // delete stored on the machine.
    const CliRun restore = RunQuorinCli(cycle.machine(), "restore");
    ASSERT_EQ(restore.status, 0) << restore.out << restore.err;
    EXPECT_THAT(Differences(installed, outside()), IsEmpty());
    EXPECT_EQ(ReadOnlyEntries(drive), readOnlyInstalled);
    EXPECT_EQ(ReadProfile(cycle.machine(), kUserProfile), userInstalled);
    EXPECT_TRUE(std::filesystem::exists(OutsideTarget(cycle.machine())));
}

}  // namespace
