// The snapshot worker end to end on fixture machines: DIRDATA.DAT byte for byte, the drives it
// walks, the notifications it sends, and how it stops on errors.
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "TestTree.h"
#include "WorkerHarness.h"
#include "core/Notifications.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DetailText.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The worker gets the directory as given and writes DIRDATA.DAT into it; the walker spells the
// same directory "c:\quorin", a difference that matters to the scan in the layout test below.
constexpr const char* kProgramDirectory = "C:\\QUORIN";
constexpr const char* kSnapshot = "C:\\QUORIN\\DIRDATA.DAT";

TEST(SnapshotTest, WritesTheHeaderAndOneRecordPerEntryInWalkOrder) {
    FixtureMachine machine;
    // One call creates both the folder and the file. The mixed case is deliberate input: the
    // expected records carry the lowered spelling "c:\apps\tool.exe".
    MakeEntry(machine, "C:\\Apps\\Tool.EXE");
    // An older, longer snapshot is replaced whole: nothing of it stays behind the new one.
    machine.WriteHostFile(kSnapshot, std::string(4096, 'x'));
    WorkerHarness harness;
    // The 4 is the drive map, one bit per letter starting with A at bit 0, so 4 (bit 2) selects C:
    // alone.
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));

    // The header is three little-endian 32-bit values: version 10, drive map 4, quick mode 0. A
    // record is a 32-bit length, then the path with its zero byte: "c:\config.sys" has 13
    // characters, so the length is 14 (0x0E) and the record 4 + 14 = 18 bytes. The explicit sizes
    // 12 and 18 keep the embedded zeros, and the split literal stops the hex escape from
    // swallowing the "c" of the path. The old DIRDATA.DAT was on disk during the walk, so it is
    // listed too.
    const std::string expected =
        std::string("\x0A\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00", 12) +
        SnapshotRecord("c:\\apps") + SnapshotRecord("c:\\apps\\tool.exe") +
        std::string(
            "\x0E\x00\x00\x00"
            "c:\\config.sys\x00",
            18) +
        SnapshotRecord("c:\\os2") + SnapshotRecord("c:\\quorin") +
        SnapshotRecord("c:\\quorin\\dirdata.dat");
    EXPECT_EQ(machine.ReadHostFile(kSnapshot), expected);
    // Detail texts name directories; the files config.sys and tool.exe bring none. The empty
    // detail clears the line before "done" is sent.
    EXPECT_THAT(harness.notifications,
                ElementsAre("status Analysiere Laufwerk c:", "detail c:\\apps", "detail c:\\os2",
                            "detail c:\\quorin", "detail ", "done"));
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

TEST(SnapshotTest, DetailTextsFollowTheWalkAtMostOncePerInterval) {
    FixtureMachine machine;
    MakeEntry(machine, "C:\\Apps\\Tool.EXE");
    WorkerHarness harness;
    // An hour is far longer than the run, so once "c:\apps" has been shown neither c:\os2 nor
    // c:\quorin comes due. The closing empty text is not held back by the interval.
    SetDetailTextInterval(std::chrono::hours(1));
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));

    // The first directory is shown at once; the end of the drive always empties the line.
    EXPECT_THAT(harness.notifications,
                ElementsAre("status Analysiere Laufwerk c:", "detail c:\\apps", "detail ", "done"));
}

// One version and quick mode setting with the exact bytes that must precede the records.
struct HeaderCase {
    const char* name;
    USHORT version;
    ULONG quickscan;
    // Empty where no header is expected, so the test can prepend it to the records in either case.
    std::string header;
};

// Adds nothing to the base class; it ties the parameter type to the suite name used by TEST_P and
// the instantiation.
class SnapshotHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Only version 10 has a header; with any other version the reader takes the first bytes for
// records, so none are written.
TEST_P(SnapshotHeaderTest, IsWrittenOnlyForVersion10) {
    FixtureMachine machine;
    WorkerHarness harness;
    const ScanJob job =
        harness.Job(kProgramDirectory, kFullScanMask, 4, GetParam().quickscan, GetParam().version);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    // The snapshot is written under a hidden temporary name: a first one does not list itself.
    const std::string records =
        SnapshotRecord("c:\\config.sys") + SnapshotRecord("c:\\os2") + SnapshotRecord("c:\\quorin");
    // Comparing the whole file shows both that the header has the right bytes and that the first
    // record follows it directly, or starts at byte 0 when there is no header.
    EXPECT_EQ(machine.ReadHostFile(kSnapshot), GetParam().header + records);
}

// The quick mode flag changes just the third header value, from 0 to 1. The sizes of 12 are needed
// because a literal taken as a C string would end at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Versions, SnapshotHeaderTest,
    ::testing::Values(
        HeaderCase{"Version10", 10, 0, std::string("\x0A\0\0\0\x04\0\0\0\0\0\0\0", 12)},
        HeaderCase{"Version10QuickMode", 10, 1, std::string("\x0A\0\0\0\x04\0\0\0\x01\0\0\0", 12)},
        HeaderCase{"Version0HasNoHeader", 0, 0, ""}, HeaderCase{"Version7HasNoHeader", 7, 0, ""}),
    [](const auto& info) { return info.param.name; });

// One snapshot layout together with a first path chosen so that its opening bytes are ambiguous.
struct LayoutCase {
    const char* name;
    USHORT version;
    ULONG quickscan;
    // Must sort before config.sys to become the first record. "c:\aaaaaa" has 9 characters and a
    // zero byte, so its length field is 10, the same four bytes as version 10; one more letter
    // gives 11.
    const char* firstEntry;
    std::string lead;     // the snapshot's first four bytes
    const char* newPath;  // C:\NEW.EXE as the scan spells it: version 11 keeps the host's case
};

class SnapshotLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// A headerless snapshot whose first path has 9 or 10 characters begins with the same four bytes
// as a header of version 10 or 11; the scan reads either layout as what it is and finds the one
// new file.
TEST_P(SnapshotLayoutTest, IsReadBackByTheScanWhateverItsFirstBytes) {
    FixtureMachine machine;
    MakeEntry(machine, GetParam().firstEntry);
    WorkerHarness harness;
    // Spelled as the walker spells it, so that the scan leaves the work files out.
    const ScanJob job =
        harness.Job("c:\\quorin", kFullScanMask, 4, GetParam().quickscan, GetParam().version);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    // Guards the premise: if another entry came first, the leading bytes would no longer be
    // ambiguous and the scan below would pass without testing anything.
    ASSERT_EQ(machine.ReadHostFile(kSnapshot).substr(0, 4), GetParam().lead);
    // Created after the snapshot, so it is new to the scan. DIRDATA.DAT is missing from that first
    // snapshot as well, and stays out of the result because the scan skips its work files.
    MakeEntry(machine, "C:\\NEW.EXE");
    harness.notifications.clear();
    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    // Equality with a single 'n' record also rules out false reports, which a misread header or a
    // lost first record would produce.
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\diffdata.dat"),
              ChangeRecord('n', GetParam().newPath));
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

// Four bytes that can be read as version 10 or as a record length of 10. Without the size the
// string would hold one byte, since the literal's first zero would end it.
const std::string kVersion10Lead("\x0A\0\0\0", 4);
const std::string kVersion11Lead("\x0B\0\0\0", 4);

// Each lead occurs with and without a header, so the scan cannot tell the layouts apart by the
// first four bytes alone.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SnapshotLayoutTest,
    ::testing::Values(
        LayoutCase{"HeaderlessNineCharacterPath", 0, 0, "C:\\AAAAAA", kVersion10Lead,
                   "c:\\new.exe"},
        LayoutCase{"HeaderlessTenCharacterPath", 0, 0, "C:\\AAAAAAA", kVersion11Lead,
                   "c:\\new.exe"},
        LayoutCase{"Version10", 10, 0, "C:\\AAAAAA", kVersion10Lead, "c:\\new.exe"},
        LayoutCase{"Version10QuickMode", 10, 1, "C:\\AAAAAA", kVersion10Lead, "c:\\new.exe"},
        LayoutCase{"Version11", 11, 0, "C:\\AAAAAAA", kVersion11Lead, "c:\\NEW.EXE"},
        LayoutCase{"Version11QuickMode", 11, 1, "C:\\AAAAAAA", kVersion11Lead, "c:\\NEW.EXE"}),
    [](const auto& info) { return info.param.name; });

// A drive selection and search mask with the status texts and record paths they must produce, both
// in order.
struct DriveCase {
    const char* name;
    // Bit 0 stands for A:, so C: is 0x4, D: is 0x8 and N: is bit 13.
    ULONG driveMap;
    ULONG findAttributes;
    std::vector<std::string> statusTexts;
    std::vector<std::string> records;
};

class SnapshotDriveTest : public ::testing::TestWithParam<DriveCase> {};

// C: boot drive, D: HPFS, E: CD, F: without medium, G: FAT, N: network; each holds a file.
TEST_P(SnapshotDriveTest, WalksTheSelectedDrivesAndTheBootDrivesSystemDirectory) {
    // Five drives besides the boot drive, each differing in what decides whether it is walked.
    FixtureMachine machine(FixtureOptions{
        'C',
        {FixtureDrive{'D'}, FixtureDrive{'E', "CDFS"}, FixtureDrive{'F', "HPFS", false, false},
         FixtureDrive{'G', "FAT"}, FixtureDrive{'N', "LAN", true}},
        {}});
    // F: gets no file because it has no medium. The files on E: and N: would show up in the
    // records if those drives were walked by mistake.
    for (const char* file : {"C:\\OS2\\CMD.EXE", "C:\\OS2\\DLL\\PM.DLL", "C:\\OS2\\.HIDDEN",
                             "D:\\D.TXT", "E:\\E.TXT", "G:\\G.TXT", "N:\\N.TXT"}) {
        MakeEntry(machine, file);
    }
    WorkerHarness harness;
    // The last argument is the quick mode flag, derived from the mask: the comparison gives 1 for
    // 4112 and 0 for other masks.
    const ScanJob job = harness.Job(kProgramDirectory, GetParam().findAttributes,
                                    GetParam().driveMap, GetParam().findAttributes == 4112);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));

    std::vector<std::string> statusTexts;
    for (const std::string& notification : harness.notifications) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; substr(7) then drops the 7 characters of "status ".
        if (notification.rfind("status ", 0) == 0) {
            statusTexts.push_back(notification.substr(7));
        }
    }
    EXPECT_THAT(statusTexts, ElementsAreArray(GetParam().statusTexts));
    // Skips the 12-byte header, which is present because the job uses the default version, so that
    // parsing starts at the first record's length field.
    EXPECT_THAT(SnapshotPaths(machine.ReadHostFile(kSnapshot).substr(12)),
                ElementsAreArray(GetParam().records));
}

// What a walk starting at c:\os2 gives: its contents, without "c:\os2" itself. That path is
// recorded only when the whole boot drive is walked from its root.
const std::vector<std::string> kSystemDirectoryRecords = {"c:\\os2\\.hidden", "c:\\os2\\cmd.exe",
                                                          "c:\\os2\\dll", "c:\\os2\\dll\\pm.dll"};

// With C: unselected, its system directory is still walked, before the selected drives and under
// its own status text. With C: selected it is not walked a second time, so each path appears once.
// In quick mode config.sys drops out while the files below c:\os2 stay.
INSTANTIATE_TEST_SUITE_P(
    DriveMaps, SnapshotDriveTest,
    ::testing::Values(DriveCase{"BootDriveSelected",
                                0x4,
                                kFullScanMask,
                                {"Analysiere Laufwerk c:"},
                                {"c:\\config.sys", "c:\\os2", "c:\\os2\\.hidden",
                                 "c:\\os2\\cmd.exe", "c:\\os2\\dll", "c:\\os2\\dll\\pm.dll",
                                 "c:\\quorin"}},
                      DriveCase{"NoDriveSelectedWalksTheSystemDirectoryWithItsFilesEvenInQuickMode",
                                0x0,
                                kQuickScanMask,
                                {"Analysiere Laufwerk c:"},
                                kSystemDirectoryRecords},
                      DriveCase{"OtherDriveAfterTheSystemDirectory",
                                0x8,
                                kFullScanMask,
                                {"Analysiere Laufwerk c:", "Analysiere Laufwerk d:"},
                                {"c:\\os2\\.hidden", "c:\\os2\\cmd.exe", "c:\\os2\\dll",
                                 "c:\\os2\\dll\\pm.dll", "d:\\d.txt"}},
                      DriveCase{"CdNoMediumAndNetworkDrivesAreLeftOut",
                                (1u << 4) | (1u << 5) | (1u << 6) | (1u << 13),
                                kFullScanMask,
                                {"Analysiere Laufwerk c:", "Analysiere Laufwerk g:"},
                                {"c:\\os2\\.hidden", "c:\\os2\\cmd.exe", "c:\\os2\\dll",
                                 "c:\\os2\\dll\\pm.dll", "g:\\g.txt"}},
                      DriveCase{"QuickModeRecordsDirectoriesAndTheSystemDirectorysFiles",
                                0x4,
                                kQuickScanMask,
                                {"Analysiere Laufwerk c:"},
                                {"c:\\os2", "c:\\os2\\.hidden", "c:\\os2\\cmd.exe", "c:\\os2\\dll",
                                 "c:\\os2\\dll\\pm.dll", "c:\\quorin"}},
                      DriveCase{"DrivesAAndBAreNeverLookedAt",
                                0x3,
                                kFullScanMask,
                                {"Analysiere Laufwerk c:"},
                                kSystemDirectoryRecords}),
    [](const auto& info) { return info.param.name; });

// With drive map 0 the system directory is the sole possible source of records. Without one the
// run still succeeds, shows and clears its texts, and leaves a file holding just the 12-byte
// header.
TEST(SnapshotTest, ABootDriveWithoutSystemDirectoryContributesNoRecords) {
    FixtureMachine machine;
    machine.WriteHostFile("C:\\CONFIG.SYS", "SET USER_INI=C:\\OS2\\OS2.INI\r\n");
    machine.Reboot();
    WorkerHarness harness;
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 0),
                            WMU_SAVE_DONE));
    EXPECT_THAT(harness.notifications,
                ElementsAre("status Analysiere Laufwerk c:", "detail ", "done"));
    EXPECT_EQ(machine.ReadHostFile(kSnapshot).size(), 12u);
}

TEST(SnapshotTest, ASnapshotThatCannotBeCreatedIsReportedWithItsFullPath) {
    FixtureMachine machine;
    // A directory occupying the snapshot's name makes creating the file fail.
    machine.Mkdir(kSnapshot);
    WorkerHarness harness;
    EXPECT_FALSE(harness.Run(SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 4),
                             WMU_SAVE_DONE));
    // Neither a status text nor "done" is sent: the failure ends the run before the walk is
    // announced.
    EXPECT_THAT(harness.notifications, IsEmpty());
    const std::vector<RecordedBox> boxes = harness.Boxes();
    // Has to be an ASSERT, since the lines below index into the vector.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "Folgende Datei kann nicht geöffnet werden : C:\\QUORIN\\DIRDATA.DAT");
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    EXPECT_EQ(boxes[0].request.style, 16448u);
    EXPECT_EQ(boxes[0].request.owner, harness.window());
}

// A snapshot lacking records would later show old files as new, so every write error stops it.
TEST(SnapshotTest, AHeaderThatCannotBeWrittenStopsTheSnapshot) {
    FixtureMachine machine;
    WorkerHarness harness;
    // The 12-byte header does not fit into 4 bytes, so the run fails before the first record.
    EXPECT_FALSE(harness.RunWritingAtMost(
        4, SnapshotFileSystem, harness.Job(kProgramDirectory, kFullScanMask, 4), WMU_SAVE_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    // The order matters: first the general write error, then the box naming the file, here by its
    // bare name rather than the full path used when creation fails.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].request.text, "Fehler beim Schreiben in Datei");
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    EXPECT_EQ(boxes[0].request.style, 64u);
    EXPECT_EQ(boxes[1].request.text,
              "In folgende Datei kann nicht geschrieben werden : DIRDATA.DAT");
    EXPECT_EQ(boxes[1].request.style, 16448u);
    EXPECT_THAT(harness.notifications, IsEmpty());
}

// A snapshot replaces the previous one only when complete: a short one would later show the rest
// of the drive as new.
TEST(SnapshotTest, RecordsThatCannotBeWrittenStopTheSnapshotAndLeaveThePreviousOne) {
    FixtureMachine machine;
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    const std::string previous = machine.ReadHostFile(kSnapshot);
    // Drops the first run's texts, so that front() below belongs to the failing run.
    harness.notifications.clear();
    // Makes a completed second snapshot differ from the first; otherwise the comparison with the
    // previous content could pass even after a replacement.
    MakeEntry(machine, "C:\\NEW.TXT");

    // The limit falls inside the first record: the header takes 12 of the 20 bytes, and the
    // 18-byte record for config.sys would need 30 in total.
    EXPECT_FALSE(harness.RunWritingAtMost(20, SnapshotFileSystem, job, WMU_SAVE_DONE));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "In folgende Datei kann nicht geschrieben werden : DIRDATA.DAT");
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    // The header was accepted and the walk had begun, unlike in the header test, where no
    // notification is sent.
    EXPECT_EQ(harness.notifications.front(), "status Analysiere Laufwerk c:");
    EXPECT_EQ(machine.ReadHostFile(kSnapshot), previous);
    // The partial snapshot is written under a temporary name beginning with ".quorin-"; a failed
    // run must remove it as well as keep the old file.
    for (const auto& entry :
         std::filesystem::directory_iterator(machine.HostPath(kProgramDirectory))) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".quorin-")) << entry.path();
    }
}

}  // namespace
