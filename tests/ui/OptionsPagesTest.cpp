// The options pages: a box for each scannable drive, the check states from the loaded options,
// and every click changing Options and the find-attribute mask at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureProfiles.h"
#include "UiSession.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/OptionsPages.h"
#include "ui/ProgramState.h"

namespace {

// C: HPFS (the boot drive), D: a CD, E: FAT, F: a network drive, G: FAT without a medium.
UiSessionSetup FiveDrives() {
    // C: comes with the machine itself, so only the other four are listed. The tests expect a box
    // for E: alone among them, which makes D:, F: and G: one counterexample each: the file system,
    // the remote flag and the missing medium.
    return {.machine = {.drives = {{.letter = 'D', .fileSystem = "CDFS"},
                                   {.letter = 'E', .fileSystem = "FAT"},
                                   {.letter = 'F', .fileSystem = "HPFS", .remote = true},
                                   {.letter = 'G', .fileSystem = "FAT", .hasMedium = false}}}};
}

// The defaulted comparison covers id, label and check state together, so a test can compare the
// whole row of boxes in one expectation. The member order matters, because the boxes are
// brace-initialised here and in the expected lists.
struct DriveBox {
    USHORT id;
    std::string label;
    bool checked;
    bool operator==(const DriveBox&) const = default;
};

// Asks the control itself and not Options, so a test notices when the box and the option behind it
// disagree. The state is in the low 16 bits of the reply, and any nonzero state counts as checked.
bool Checked(HWND box) {
    return SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

// Collects the boxes in drive order. A box's id is IDC_DRIVE_C plus the distance of its letter
// from C, so with C: at 1014, E: is 1016 and the 24 ids end with Z: at 1037.
std::vector<DriveBox> DriveBoxes() {
    std::vector<DriveBox> boxes;
    for (USHORT id = IDC_DRIVE_C; id < IDC_DRIVE_C + 24; ++id) {
        // No window for an id means that the drive has no box. Such ids are skipped, so a missing
        // box shows up as a missing element and not as an unchecked one.
        if (const HWND box = WinWindowFromID(Program().windows.optionsPage1, id)) {
            boxes.push_back({id, WindowText(box), Checked(box)});
        }
    }
    return boxes;
}

// The click is sent, not posted, so the button has handled it when this returns and the next line
// of a test can already read the changed option.
void Click(HWND page, USHORT id) {
    WinSendMsg(WinWindowFromID(page, id), BM_CLICK, nullptr, nullptr);
}

TEST(OptionsPagesTest, EachScannableDriveHasABoxCheckedFromTheLoadedOptions) {
    // Bit n of the map is the nth letter counted from A at 0: C: is bit 2, value 4, and E: is bit
    // 4, value 16. The last case has no bit set, yet both boxes must be checked, because the
    // all-drives option overrides the map for display.
    const struct {
        const char* name;
        std::uint32_t drivemap, alldrives;
        bool allBox, c, e;
    } cases[] = {
        {"defaults", 4, 0, false, true, false},
        {"E: alone", 16, 0, false, false, true},
        {"all drives with an empty map", 0, 1, true, true, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        UiSession session(FiveDrives());
        // This has to come before Start, which loads the options. That is also why each case gets
        // a session of its own.
        WriteOptions(session.machine(), 0, entry.drivemap, entry.alldrives);
        ASSERT_EQ(session.Start(), 0);
        EXPECT_EQ(DriveBoxes(), (std::vector<DriveBox>{{1014, "C: [HPFS]", entry.c},
                                                       {1016, "E: [FAT]", entry.e}}));
        EXPECT_EQ(Checked(WinWindowFromID(Program().windows.optionsPage1, IDC_ALLDRIVES)),
                  entry.allBox);
        // The last case is the telling one: both drive boxes are checked while the map has to stay
        // 0, so setting a box's state must not count as a click.
        EXPECT_EQ(Program().options.Drivemap, entry.drivemap)
            << "creating the boxes changes nothing";
    }
}

TEST(OptionsPagesTest, ClicksChangeTheDriveMapAtOnce) {
    UiSession session(FiveDrives());
    WriteOptions(session.machine(), 0, 4, 0);
    ASSERT_EQ(session.Start(), 0);
    const HWND page = Program().windows.optionsPage1;
    // A reference, not a copy, so each expectation below reads the value as the latest click left
    // it.
    const Options& options = Program().options;

    Click(page, IDC_DRIVE_C);
    EXPECT_EQ(options.Drivemap, 0u);
    Click(page, IDC_DRIVE_C);
    EXPECT_EQ(options.Drivemap, 4u);
    Click(page, IDC_DRIVE_C + 2);  // E:
    EXPECT_EQ(options.Drivemap, 4u | 16u);

    Click(page, IDC_ALLDRIVES);
    EXPECT_EQ(options.Alldrives, 1u);
    // Bits 2 to 25, which is C: to Z: and not just the drives that have a box. Bits 0 and 1, for
    // A: and B:, stay clear.
    EXPECT_EQ(options.Drivemap, 0x03FFFFFCu);
    // The map is compared only after the pair of clicks, so this checks that E: is back in it, not
    // what a single click does while all drives are selected.
    Click(page, IDC_DRIVE_C + 2);
    Click(page, IDC_DRIVE_C + 2);
    EXPECT_EQ(options.Drivemap, 0x03FFFFFCu);

    Click(page, IDC_ALLDRIVES);
    EXPECT_EQ(options.Alldrives, 0u);
    EXPECT_EQ(options.Drivemap, 0x03FFFFFCu) << "unchecking all drives keeps the map";
    // The boxes now follow the map again, and since it still holds every letter from C: to Z:,
    // they all remain checked.
    for (const DriveBox& box : DriveBoxes()) {
        EXPECT_TRUE(box.checked) << box.label;
    }

    // Options are written at exit.
    ASSERT_EQ(session.ShutDown(), 0);
    // The map is stored as four bytes with the lowest first: FC FF FF 03.
    EXPECT_EQ(ReadProfile(session.machine(), "C:\\QUORIN\\QUORIN.INI")["Optionen"]["Drivemap"],
              U32Le(0x03FFFFFC));
}

TEST(OptionsPagesTest, QuickScanSwitchesTheMaskAtOnce) {
    UiSession session;
    WriteOptions(session.machine(), 1, 4, 0);
    ASSERT_EQ(session.Start(), 0);
    const HWND page = Program().windows.optionsPage2;
    const HWND quick = WinWindowFromID(page, IDC_QUICKSCAN);
    const HWND backup = WinWindowFromID(page, IDC_BACKUP);
    EXPECT_EQ(WindowText(quick), "Schnellsuche");
    EXPECT_EQ(WindowText(backup), "Backup");
    EXPECT_TRUE(Checked(quick));
    EXPECT_FALSE(Checked(backup));
    // Nothing has been clicked yet, so the mask must already follow from the loaded option. In
    // hexadecimal the two masks of this test are 1010 with quick scan and 34 without.
    EXPECT_EQ(Program().findAttributeMask, 4112u);

    Click(page, IDC_QUICKSCAN);
    EXPECT_EQ(Program().options.Quickscan, 0u);
    EXPECT_EQ(Program().findAttributeMask, 52u);
    Click(page, IDC_QUICKSCAN);
    EXPECT_EQ(Program().options.Quickscan, 1u);
    EXPECT_EQ(Program().findAttributeMask, 4112u);

    // A notification the page does not know changes nothing.
    WinSendMsg(page, WM_CONTROL, MPFROM2SHORT(IDC_QUICKSCAN, 99), nullptr);
    // The message carried the real id of the box with the unknown code 99. A page that looked at
    // the id alone would have switched the option to 0 here.
    EXPECT_EQ(Program().options.Quickscan, 1u);
}

// The box stands for the snapshot format: checked is version 11 (sizes and times recorded), and
// each click writes "Version" at once, so that the next save takes it.
TEST(OptionsPagesTest, ChangedFilesBoxShowsAndWritesTheFormatVersion) {
    // A stored value of 0 is only a marker for this table: that case removes the entry from the
    // file and does not write a zero.
    const struct {
        const char* name;
        std::uint16_t stored;
        bool checked;
    } cases[] = {{"version 10", 10, false}, {"version 11", 11, true}, {"no version", 0, false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        UiSession session;
        WriteOptions(session.machine(), 0, 4, 0);
        ProfileMap settings = ReadProfile(session.machine(), "C:\\QUORIN\\QUORIN.INI");
        if (entry.stored == 0) {
            settings.erase("Program");
        } else {
            settings["Program"]["Version"] = U16Le(entry.stored);
        }
        // The map was read back after WriteOptions and only "Program" was edited, so "Optionen" is
        // still in it. The comparison at the end of the loop needs that part.
        WriteProfile(session.machine(), "C:\\QUORIN\\QUORIN.INI", settings);
        ASSERT_EQ(session.Start(), 0);
        const HWND page = Program().windows.optionsPage2;
        const HWND box = WinWindowFromID(page, IDC_CHANGED_FILES);
        EXPECT_EQ(WindowText(box), "Veränderte Dateien erkennen");
        EXPECT_TRUE(WinIsWindowEnabled(box));
        EXPECT_EQ(Checked(box), entry.checked);

        // Reads the file again on every call, so the expectations see what has reached the disk
        // and not what the program holds in memory.
        const auto version = [&session] {
            return ReadProfile(session.machine(), "C:\\QUORIN\\QUORIN.INI")["Program"]["Version"];
        };
        Click(page, IDC_CHANGED_FILES);
        // The first click writes the opposite of what was shown: 10 becomes 11, 11 becomes 10, and
        // a missing version, shown unchecked, becomes 11. The second click goes back, which leaves
        // an explicit 10 in the case that began without an entry.
        EXPECT_EQ(version(), U16Le(entry.checked ? 10 : 11));
        Click(page, IDC_CHANGED_FILES);
        EXPECT_EQ(version(), U16Le(entry.checked ? 11 : 10));
        EXPECT_EQ(ReadProfile(session.machine(), "C:\\QUORIN\\QUORIN.INI")["Optionen"],
                  settings["Optionen"])
            << "the options are still written only at exit";
    }
}

TEST(OptionsPagesTest, BackupIsUsableAndItsStateIsKeptAcrossRuns) {
    UiSession session;
    WriteOptions(session.machine(), 0, 4, 0);
    ASSERT_EQ(session.Start(), 0);
    HWND backup = WinWindowFromID(Program().windows.optionsPage2, IDC_BACKUP);
    EXPECT_TRUE(WinIsWindowEnabled(backup));
    EXPECT_FALSE(Checked(backup));

    Click(Program().windows.optionsPage2, IDC_BACKUP);
    EXPECT_EQ(Program().options.Backup, 1u);
    ASSERT_EQ(session.ShutDown(), 0);
    const std::string settings = "C:\\QUORIN\\QUORIN.INI";
    EXPECT_EQ(ReadProfile(session.machine(), settings)["Erweitert"]["Backup"], U32Le(1));

    // The same session starts again on the same machine, so this run loads the file that the first
    // one wrote at its exit.
    ASSERT_EQ(session.Start(), 0);
    // The handle has to be looked up again, since the one from before belongs to a window of the
    // first run.
    backup = WinWindowFromID(Program().windows.optionsPage2, IDC_BACKUP);
    EXPECT_TRUE(Checked(backup));
    Click(Program().windows.optionsPage2, IDC_BACKUP);
    EXPECT_EQ(Program().options.Backup, 0u);
    ASSERT_EQ(session.ShutDown(), 0);
    // Off is stored by absence: the whole "Erweitert" application is gone from the file, instead
    // of holding a "Backup" of 0.
    EXPECT_EQ(ReadProfile(session.machine(), settings).count("Erweitert"), 0u);
}

TEST(DriveBoxPlacesTest, BoxesFillAColumnDownwardsAndContinueInTheNextThird) {
    // Top 300: the first box at 160, then every 20 down to 40; a box at 20 would touch the
    // bottom, so the next column starts again at 160, a third of the width to the right.
    const std::vector<POINTL> places = DriveBoxPlaces(4, 304, 300, 9);
    // Seven boxes fit in a column, so nine make one full column and two more. The second column is
    // 100 further right, which is (304 - 4) / 3.
    const std::vector<std::pair<LONG, LONG>> expected = {
        {4, 160}, {4, 140}, {4, 120}, {4, 100}, {4, 80}, {4, 60}, {4, 40}, {104, 160}, {104, 140}};
    // This must stop the test on a mismatch, because the loop below uses the index of one list in
    // the other.
    ASSERT_EQ(places.size(), expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].x, expected[i].first) << i;
        EXPECT_EQ(places[i].y, expected[i].second) << i;
    }
    EXPECT_TRUE(DriveBoxPlaces(4, 304, 300, 0).empty());
}

}  // namespace
