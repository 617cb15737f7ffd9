// The change scan end to end: a snapshot is taken, the tree changes, the scan runs; DIFFDATA.DAT
// byte for byte, the "neu : " lines, the notifications, and how it stops on bad input.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "TestTree.h"
#include "WorkerHarness.h"
#include "core/Notifications.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"
#include "platform/dos/Machine.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Lower case, so that the work files below it are left out of the comparison.
constexpr const char* kProgramDirectory = "c:\\quorin";
constexpr const char* kSnapshot = "C:\\QUORIN\\DIRDATA.DAT";
constexpr const char* kChanges = "C:\\QUORIN\\diffdata.dat";

using Change = std::pair<char, std::string>;

std::string ChangeBytes(const std::vector<Change>& changes) {
    std::string bytes;
    for (const auto& [kind, path] : changes) {
        bytes += ChangeRecord(kind, path);
    }
    return bytes;
}

std::vector<std::string> NewLines(const std::vector<Change>& changes) {
    std::vector<std::string> lines;
    for (const auto& [kind, path] : changes) {
        if (kind == 'n') {
            lines.push_back("line neu : " + path);
        }
    }
    return lines;
}

// Takes the snapshot that the scan compares with; the harness then holds no notification.
void TakeSnapshot(WorkerHarness& harness, const ScanJob& job) {
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    harness.notifications.clear();
}

struct ScanCase {
    const char* name;
    std::vector<std::string> before;  // entries when the snapshot is taken ('\' at the end: folder)
    std::vector<std::string> added;
    std::vector<std::string> removed;
    ULONG snapshotMask;
    ULONG scanMask;
    std::vector<Change> changes;
};

class ScanCaseTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanCaseTest, RecordsEveryDifferenceAndSendsEachNewEntry) {
    const ScanCase& scan = GetParam();
    FixtureMachine machine;
    for (const std::string& entry : scan.before) {
        MakeEntry(machine, entry);
    }
    WorkerHarness harness;
    TakeSnapshot(harness, harness.Job(kProgramDirectory, scan.snapshotMask, 4,
                                      scan.snapshotMask == kQuickScanMask));
    for (const std::string& entry : scan.added) {
        MakeEntry(machine, entry);
    }
    for (const std::string& entry : scan.removed) {
        std::filesystem::remove_all(machine.HostPath(entry));
    }

    ASSERT_TRUE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, scan.scanMask, 4),
                            WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges), ChangeBytes(scan.changes));
    EXPECT_THAT(harness.Lines(), ElementsAreArray(NewLines(scan.changes)));
    EXPECT_EQ(harness.Posted().front(), "status Analysiere Laufwerk c:");
    EXPECT_EQ(harness.Posted().back(), "done");
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ScanCaseTest,
    ::testing::Values(
        ScanCase{"NothingChanged", {"C:\\tools\\a.exe"}, {}, {}, kFullScanMask, kFullScanMask, {}},
        ScanCase{"NewFileInAnExistingDirectory",
                 {"C:\\tools\\a.exe"},
                 {"C:\\tools\\new.exe"},
                 {},
                 kFullScanMask,
                 kFullScanMask,
                 {{'n', "c:\\tools\\new.exe"}}},
        ScanCase{"RemovedFileIsRecordedButNotSent",
                 {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                 {},
                 {"C:\\tools\\a.exe"},
                 kFullScanMask,
                 kFullScanMask,
                 {{'d', "c:\\tools\\a.exe"}}},
        ScanCase{"NewDirectoryWithItsFiles",
                 {},
                 {"C:\\newapp\\one.dll", "C:\\newapp\\two.exe"},
                 {},
                 kFullScanMask,
                 kFullScanMask,
                 {{'n', "c:\\newapp"}, {'n', "c:\\newapp\\one.dll"}, {'n', "c:\\newapp\\two.exe"}}},
        ScanCase{"QuickModeListsTheFilesOfEachNewDirectory",
                 {"C:\\tools\\a.exe"},
                 {"C:\\newapp\\one.dll", "C:\\newapp\\two.exe", "C:\\newapp\\sub\\three.txt"},
                 {},
                 kQuickScanMask,
                 kQuickScanMask,
                 {{'n', "c:\\newapp"},
                  {'n', "c:\\newapp\\one.dll"},
                  {'n', "c:\\newapp\\two.exe"},
                  {'n', "c:\\newapp\\sub"},
                  {'n', "c:\\newapp\\sub\\three.txt"}}},
        // Compared in walk order, c:\a.txt stays unchanged beside the new directory c:\a.
        ScanCase{"NewDirectoryBesideAnUnchangedFileOfTheSamePrefix",
                 {"C:\\a.txt"},
                 {"C:\\a\\x"},
                 {},
                 kFullScanMask,
                 kFullScanMask,
                 {{'n', "c:\\a"}, {'n', "c:\\a\\x"}}},
        ScanCase{"FullSnapshotScannedQuicklyReportsTheFilesRemoved",
                 {"C:\\tools\\a.exe"},
                 {},
                 {},
                 kFullScanMask,
                 kQuickScanMask,
                 {{'d', "c:\\config.sys"}, {'d', "c:\\tools\\a.exe"}}}),
    [](const auto& info) { return info.param.name; });

TEST(ScanTest, ANewFileIsOneRecordAndOneLineAndTheProgressTextsFollowTheWalk) {
    FixtureMachine machine;
    WorkerHarness harness;
    TakeSnapshot(harness, harness.Job(kProgramDirectory, kFullScanMask, 4));
    MakeEntry(machine, "C:\\NEW.TXT");
    ASSERT_TRUE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4),
                            WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges),
              std::string("\x6E\x0B\x00\x00\x00\x63\x3A\x5C\x6E\x65\x77\x2E\x74\x78\x74\x00", 16));
    // The detail text is the snapshot record that a walked directory meets. A sent line may
    // overtake the posted texts, so the two are checked apart.
    EXPECT_THAT(harness.Lines(), ElementsAre("line neu : c:\\new.txt"));
    EXPECT_THAT(harness.Posted(), ElementsAre("status Analysiere Laufwerk c:", "detail c:\\os2",
                                              "detail c:\\quorin", "detail ", "done"));
}

struct ProgramDirectoryCase {
    const char* name;
    const char* directory;
    USHORT version;
    std::vector<std::string> lines;
};

class ProgramDirectoryTest : public ::testing::TestWithParam<ProgramDirectoryCase> {};

// The program directory and what lies below it are never changes: matched byte for byte against
// the lowered paths of version 10, ignoring letter case against the host spellings of version 11.
// Its siblings whose names merely begin with it are ordinary entries.
TEST_P(ProgramDirectoryTest, IsLeftOutByItsExactBytes) {
    FixtureMachine machine(FixtureOptions{'C', {FixtureDrive{'D'}}, {}});
    for (const char* entry : {"D:\\tools\\qx\\old.dat", "D:\\tools\\qx2\\keep", "D:\\tools\\t"}) {
        MakeEntry(machine, entry);
    }
    WorkerHarness harness;
    const ScanJob job =
        harness.Job(GetParam().directory, kFullScanMask, 0x8, 0, GetParam().version);
    TakeSnapshot(harness, job);
    for (const char* entry : {"D:\\tools\\qx\\config.dif", "D:\\tools\\qx.bak",
                              "D:\\tools\\qx2\\new", "D:\\tools\\u"}) {
        MakeEntry(machine, entry);
    }
    std::filesystem::remove(machine.HostPath("D:\\tools\\qx\\old.dat"));
    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    EXPECT_THAT(harness.Lines(), ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Directories, ProgramDirectoryTest,
    ::testing::Values(
        ProgramDirectoryCase{"LowerCaseMatchesItselfAndWhatLiesBelowNotItsSiblings",
                             "d:\\tools\\qx",
                             10,
                             {"line neu : d:\\tools\\qx.bak", "line neu : d:\\tools\\qx2\\new",
                              "line neu : d:\\tools\\u"}},
        ProgramDirectoryCase{
            "UpperCaseMatchesNoWalkedPath",
            "D:\\TOOLS\\QX",
            10,
            {"line neu : d:\\tools\\qx\\config.dif", "line neu : d:\\tools\\qx\\dirdata.dat",
             "line neu : d:\\tools\\qx.bak", "line neu : d:\\tools\\qx2\\new",
             "line neu : d:\\tools\\u"}},
        ProgramDirectoryCase{"Version11MatchesItIgnoringCase",
                             "D:\\TOOLS\\QX",
                             11,
                             {"line neu : d:\\tools\\qx.bak", "line neu : d:\\tools\\qx2\\new",
                              "line neu : d:\\tools\\u"}}),
    [](const auto& info) { return info.param.name; });

struct ReadOnlyScanCase {
    const char* name;
    ULONG mask;
    std::vector<Change> changes;
};

class ReadOnlyFolderScanTest : public ::testing::TestWithParam<ReadOnlyScanCase> {};

// An installer makes an old read-only folder writable and adds to it, and installs a folder of
// its own read-only: the old entries inside are no changes, and the new folder comes with its
// files (in quick mode from its own file listing).
TEST_P(ReadOnlyFolderScanTest, ReportsOnlyWhatWasAddedInside) {
    FixtureMachine machine;
    const auto setMode = [&machine](const char* folder, unsigned mode) {
        std::filesystem::permissions(machine.HostPath(folder), std::filesystem::perms(mode));
    };
    for (const char* entry :
         {"C:\\APP\\Old\\a.dll", "C:\\APP\\Old\\Sub\\b.dll", "C:\\APP\\z.txt"}) {
        MakeEntry(machine, entry);
    }
    setMode("C:\\APP\\Old\\Sub", 0555);
    setMode("C:\\APP\\Old", 0555);
    WorkerHarness harness;
    const ULONG quick = GetParam().mask == kQuickScanMask ? 1 : 0;
    TakeSnapshot(harness, harness.Job(kProgramDirectory, GetParam().mask, 4, quick));

    setMode("C:\\APP\\Old", 0755);
    for (const char* entry : {"C:\\APP\\Old\\new.dll", "C:\\APP\\Old\\Plugin\\p.dll",
                              "C:\\APP\\Fresh\\f.txt", "C:\\APP\\Fresh\\Deep\\g.txt"}) {
        MakeEntry(machine, entry);
    }
    setMode("C:\\APP\\Fresh\\Deep", 0555);
    setMode("C:\\APP\\Fresh", 0555);
    setMode("C:\\APP\\Old", 0555);
    ASSERT_TRUE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, GetParam().mask, 4),
                            WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges), ChangeBytes(GetParam().changes));
    EXPECT_THAT(harness.Lines(), ElementsAreArray(NewLines(GetParam().changes)));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFolderScanTest,
                         ::testing::Values(ReadOnlyScanCase{"FullMode",
                                                            kFullScanMask,
                                                            {{'n', "c:\\app\\fresh"},
                                                             {'n', "c:\\app\\fresh\\deep"},
                                                             {'n', "c:\\app\\fresh\\deep\\g.txt"},
                                                             {'n', "c:\\app\\fresh\\f.txt"},
                                                             {'n', "c:\\app\\old\\new.dll"},
                                                             {'n', "c:\\app\\old\\plugin"},
                                                             {'n', "c:\\app\\old\\plugin\\p.dll"}}},
                                           ReadOnlyScanCase{
                                               "QuickMode",
                                               kQuickScanMask,
                                               {{'n', "c:\\app\\fresh"},
                                                {'n', "c:\\app\\fresh\\f.txt"},
                                                {'n', "c:\\app\\fresh\\deep"},
                                                {'n', "c:\\app\\fresh\\deep\\g.txt"},
                                                {'n', "c:\\app\\old\\plugin"},
                                                {'n', "c:\\app\\old\\plugin\\p.dll"}}}),
                         [](const auto& info) { return info.param.name; });

// C: is a folder of D:, as when D: is the whole disk: the walk of D: reaches the program directory
// as d:\drive_c\quorin. Its work files are no changes under that name either, neither those added
// nor those the snapshot recorded there; a sibling whose name begins with it is.
TEST(ScanTest, TheProgramDirectoryReachedThroughAnotherDriveIsLeftOut) {
    FixtureMachine machine;
    ASSERT_TRUE(BootMachine(
        MachineConfig{.drives = {{.letter = 'C', .hostDirectory = machine.DriveFolder('C')},
                                 {.letter = 'D', .hostDirectory = machine.root()}},
                      .bootDrive = 'C'}));
    MakeEntry(machine, "C:\\QUORIN\\old.dat");
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 0xC);
    TakeSnapshot(harness, job);
    std::filesystem::remove(machine.HostPath("C:\\QUORIN\\old.dat"));
    for (const char* entry : {"C:\\QUORIN\\config.dif", "C:\\QUORIN2\\x", "C:\\APPS\\new.exe"}) {
        MakeEntry(machine, entry);
    }
    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    const std::vector<Change> changes = {{'n', "c:\\apps"},
                                         {'n', "c:\\apps\\new.exe"},
                                         {'n', "c:\\quorin2"},
                                         {'n', "c:\\quorin2\\x"},
                                         {'n', "d:\\drive_c\\apps"},
                                         {'n', "d:\\drive_c\\apps\\new.exe"},
                                         {'n', "d:\\drive_c\\quorin2"},
                                         {'n', "d:\\drive_c\\quorin2\\x"}};
    EXPECT_EQ(machine.ReadHostFile(kChanges), ChangeBytes(changes));
    EXPECT_THAT(harness.Lines(), ElementsAreArray(NewLines(changes)));
}

// A settings file without "Version" gives snapshots without header, which carry no drive map: the
// scan walks the drives that the options select now.
TEST(ScanTest, ASnapshotWithoutHeaderIsScannedWithTheJobsDriveMap) {
    FixtureMachine machine(FixtureOptions{'C', {FixtureDrive{'D'}}, {}});
    MakeEntry(machine, "C:\\OS2\\CMD.EXE");
    MakeEntry(machine, "D:\\GAMES\\OLD.EXE");
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 0x8, 0, 0);
    TakeSnapshot(harness, job);
    ASSERT_NE(machine.ReadHostFile(kSnapshot).substr(0, 2), std::string("\x0A\0", 2));
    MakeEntry(machine, "D:\\GAMES\\NEW.EXE");
    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges), ChangeRecord('n', "d:\\games\\new.exe"));
    EXPECT_THAT(harness.Lines(), ElementsAre("line neu : d:\\games\\new.exe"));
}

// A host may hold names that differ only in letter case side by side. Every walk lists them in
// the order of their host spelling, whatever order the host reports, so an unchanged tree scans
// clean; the snapshot repeats the folder's path, which the reader accepts.
TEST(ScanTest, NamesDifferingOnlyInCaseComeInOneOrderAndAnUnchangedTreeScansClean) {
    for (const bool upperFirst : {true, false}) {
        FixtureMachine machine;
        const std::vector<std::string> upper = {"C:\\T\\SUB\\X", "C:\\T\\A.TXT"};
        const std::vector<std::string> lower = {"C:\\T\\sub\\y", "C:\\T\\a.txt"};
        for (const auto& group :
             upperFirst ? std::vector{upper, lower} : std::vector{lower, upper}) {
            for (const std::string& entry : group) {
                MakeEntry(machine, entry);
            }
        }
        WorkerHarness harness;
        const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4, 0, 0);
        TakeSnapshot(harness, job);
        const std::vector<std::string> paths = SnapshotPaths(machine.ReadHostFile(kSnapshot));
        const std::vector<std::string> expected = {"c:\\t",        "c:\\t\\a.txt",  "c:\\t\\a.txt",
                                                   "c:\\t\\sub",   "c:\\t\\sub\\x", "c:\\t\\sub",
                                                   "c:\\t\\sub\\y"};
        const auto start = std::find(paths.begin(), paths.end(), "c:\\t");
        ASSERT_GE(std::distance(start, paths.end()), static_cast<long>(expected.size()))
            << "created upper case first: " << upperFirst;
        EXPECT_EQ(std::vector<std::string>(start, start + static_cast<long>(expected.size())),
                  expected)
            << "created upper case first: " << upperFirst;

        ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
        EXPECT_EQ(machine.ReadHostFile(kChanges), "");
        EXPECT_THAT(harness.Boxes(), IsEmpty());
    }
}

struct CaseTwinCase {
    const char* name;
    USHORT version;
    std::vector<std::string> records;  // the records of c:\t and below
    std::vector<std::string> lines;    // after the twins 2621A and 2621a were added
};

class CaseTwinScanTest : public ::testing::TestWithParam<CaseTwinCase> {};

// Names that differ only in letter case (terminfo's 2621A and 2621a, the folders A and a).
// Version 10 lowers them into one path, listed twice; version 11 records each as the host spells
// it, in the byte order of those spellings, and the scan walks them in the same order: an unchanged
// tree scans clean, and each new twin is one line of its own.
TEST_P(CaseTwinScanTest, AreOneEntryInVersion10AndTwoInVersion11) {
    FixtureMachine machine;
    for (const char* entry : {"C:\\T\\a\\f", "C:\\T\\A\\f", "C:\\T\\B"}) {
        MakeEntry(machine, entry);
    }
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4, 0, GetParam().version);
    TakeSnapshot(harness, job);
    std::vector<std::string> records;
    for (const std::string& path :
         SnapshotPaths(machine.ReadHostFile(kSnapshot).substr(12), GetParam().version == 11)) {
        if (path.starts_with("c:\\t") || path.starts_with("c:\\T")) {
            records.push_back(path);
        }
    }
    EXPECT_EQ(records, GetParam().records);

    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges), "");
    MakeEntry(machine, "C:\\T\\2621a");
    MakeEntry(machine, "C:\\T\\2621A");
    harness.notifications.clear();
    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    EXPECT_THAT(harness.Lines(), ElementsAreArray(GetParam().lines));
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Versions, CaseTwinScanTest,
    ::testing::Values(
        CaseTwinCase{"Version10",
                     10,
                     {"c:\\t", "c:\\t\\a", "c:\\t\\a\\f", "c:\\t\\a", "c:\\t\\a\\f", "c:\\t\\b"},
                     {"line neu : c:\\t\\2621a", "line neu : c:\\t\\2621a"}},
        CaseTwinCase{"Version11",
                     11,
                     {"c:\\T", "c:\\T\\A", "c:\\T\\A\\f", "c:\\T\\B", "c:\\T\\a", "c:\\T\\a\\f"},
                     {"line neu : c:\\T\\2621A", "line neu : c:\\T\\2621a"}}),
    [](const auto& info) { return info.param.name; });

// A host name may hold a backslash, which a path would split: c:\t\a\b would be the entry b in
// the folder a. The search spells such a name with its backslash escaped, so it is recorded as an
// entry of its own, the walk order stays whole (the scan would refuse the snapshot as out of order
// otherwise) and an unchanged tree scans clean.
TEST(ScanTest, NamesHoldingABackslashAreRecordedEscapedAndAnUnchangedTreeScansClean) {
    FixtureMachine machine;
    MakeEntry(machine, "C:\\T\\a\\c");
    std::ofstream(machine.HostPath("C:\\T") + "/a\\b") << "x";
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4);
    TakeSnapshot(harness, job);
    const std::vector<std::string> paths =
        SnapshotPaths(machine.ReadHostFile(kSnapshot).substr(12));
    const auto start = std::find(paths.begin(), paths.end(), "c:\\t");
    EXPECT_EQ(std::vector<std::string>(start, paths.end()),
              (std::vector<std::string>{"c:\\t", "c:\\t\\a", "c:\\t\\a\\c",
                                        "c:\\t\\a\x10"
                                        "5cb"}));

    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges), "");
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

// C:, D: and E: were saved; D: has lost its medium since.
TEST(ScanTest, RecordsOfADriveNoLongerWalkedAreReportedRemovedWhereverItStands) {
    for (const ULONG driveMap : {0x1Cu, 0x0Cu}) {
        FixtureMachine machine(FixtureOptions{'C', {FixtureDrive{'D'}, FixtureDrive{'E'}}, {}});
        MakeEntry(machine, "D:\\d.txt");
        MakeEntry(machine, "E:\\e.txt");
        WorkerHarness harness;
        const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, driveMap);
        TakeSnapshot(harness, job);
        std::filesystem::remove_all(machine.DriveFolder('D'));
        ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
        EXPECT_EQ(machine.ReadHostFile(kChanges), ChangeRecord('d', "d:\\d.txt"))
            << "drive map " << driveMap;
    }
}

TEST(ScanTest, OnceTheSnapshotHasEndedEveryWalkedEntryIsNew) {
    FixtureMachine machine;
    MakeEntry(machine, "C:\\tools\\a.exe");
    machine.WriteHostFile(kSnapshot, std::string("\x0A\0\0\0\x04\0\0\0\0\0\0\0", 12) +
                                         SnapshotRecord("c:\\config.sys"));
    WorkerHarness harness;
    ASSERT_TRUE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4),
                            WMU_ANALYSIS_DONE));
    EXPECT_EQ(machine.ReadHostFile(kChanges),
              ChangeBytes({{'n', "c:\\os2"}, {'n', "c:\\tools"}, {'n', "c:\\tools\\a.exe"}}));
}

struct BadSnapshotCase {
    const char* name;
    std::string bytes;
    std::string text;
    ULONG style;
};

class BadSnapshotTest : public ::testing::TestWithParam<BadSnapshotCase> {};

TEST_P(BadSnapshotTest, StopsTheScanWithOneBox) {
    FixtureMachine machine;
    machine.WriteHostFile(kSnapshot, GetParam().bytes);
    WorkerHarness harness;
    EXPECT_FALSE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4),
                             WMU_ANALYSIS_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, GetParam().text);
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    EXPECT_EQ(boxes[0].request.style, GetParam().style);
    EXPECT_EQ(boxes[0].request.owner, harness.window());
}

const std::string kHeader("\x0A\0\0\0\x04\0\0\0\0\0\0\0", 12);
const std::string kCannotRead = "Aus folgender Datei kann nicht gelesen werden : DIRDATA.DAT";

INSTANTIATE_TEST_SUITE_P(
    Snapshots, BadSnapshotTest,
    ::testing::Values(
        BadSnapshotCase{"TruncatedHeader", kHeader.substr(0, 7),
                        "Fehler beim Lesen der Datei DIRDATA.DAT", 64},
        BadSnapshotCase{"TruncatedLength", kHeader + SnapshotRecord("c:\\a") + "\x05\0",
                        kCannotRead, 16448},
        BadSnapshotCase{"TruncatedPath", kHeader + SnapshotRecord("c:\\config.sys").substr(0, 9),
                        kCannotRead, 16448},
        BadSnapshotCase{"ZeroLength", kHeader + std::string(4, '\0'), kCannotRead, 16448},
        BadSnapshotCase{"AbsurdLength", kHeader + "\xFF\xFF\xFF\x7F" + "c:\\a", kCannotRead, 16448},
        BadSnapshotCase{"PathWithoutItsZero", kHeader + "\x04\0\0\0" + "c:\\a", kCannotRead, 16448},
        BadSnapshotCase{"HeaderlessFileEndingInsideItsFirstRecord", "\x01", kCannotRead, 16448},
        // What a snapshot stopped at its very start leaves: never taken for one without records.
        BadSnapshotCase{"EmptyFile", "", kCannotRead, 16448},
        // Records out of walk order come from damage or from no walk: their comparison would
        // report wrong changes.
        BadSnapshotCase{"RecordsOutOfOrder",
                        kHeader + SnapshotRecord("c:\\b") + SnapshotRecord("c:\\a"), kCannotRead,
                        16448},
        BadSnapshotCase{
            "SiblingBeforeTheContentsOfAFolder",
            SnapshotRecord("c:\\a") + SnapshotRecord("c:\\a.txt") + SnapshotRecord("c:\\a\\x"),
            kCannotRead, 16448},
        BadSnapshotCase{"DriveBeforeAnEarlierDrive",
                        kHeader + SnapshotRecord("d:\\x") + SnapshotRecord("c:\\x"), kCannotRead,
                        16448}),
    [](const auto& info) { return info.param.name; });

TEST(ScanTest, AMissingSnapshotIsReportedWithItsFullPathAndNoChangesFileIsMade) {
    FixtureMachine machine;
    WorkerHarness harness;
    EXPECT_FALSE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4),
                             WMU_ANALYSIS_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "Folgende Datei kann nicht geöffnet werden : c:\\quorin\\DIRDATA.DAT");
    EXPECT_EQ(boxes[0].request.style, 16448u);
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(kChanges)));
    EXPECT_THAT(harness.notifications, IsEmpty());
}

TEST(ScanTest, AChangesFileThatCannotBeCreatedIsReportedWithItsFullPath) {
    FixtureMachine machine;
    machine.WriteHostFile(kSnapshot, kHeader);
    machine.Mkdir(kChanges);
    WorkerHarness harness;
    EXPECT_FALSE(harness.Run(ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4),
                             WMU_ANALYSIS_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "Folgende Datei kann nicht geöffnet werden : c:\\quorin\\diffdata.dat");
}

// A changes file that lacks records must not pass for a complete one.
TEST(ScanTest, ChangesThatCannotBeWrittenStopTheScanWithoutCompletion) {
    FixtureMachine machine;
    machine.WriteHostFile(kSnapshot, kHeader);
    WorkerHarness harness;
    EXPECT_FALSE(harness.RunWritingAtMost(
        8, ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4), WMU_ANALYSIS_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "In folgende Datei kann nicht geschrieben werden : DIFFDATA.DAT");
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    EXPECT_EQ(boxes[0].request.style, 16448u);
}

}  // namespace
