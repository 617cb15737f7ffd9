// Snapshots that record each entry's size and last write (format 11), and the scan of them: an
// entry on both sides whose stamp differs is one change record 'c' and one "geändert : " line.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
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
#include "filesystem/RecordFiles.h"
#include "filesystem/Snapshot.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kProgramDirectory = "c:\\quorin";
constexpr const char* kSnapshot = "C:\\QUORIN\\DIRDATA.DAT";
constexpr const char* kChanges = "C:\\QUORIN\\diffdata.dat";
// The version that adds a stamp to each record. It is the first byte of the snapshot's header,
// 0x0B.
constexpr USHORT kStamped = 11;
// A last write with a fraction of a second, which a record must keep to the nanosecond.
constexpr std::int64_t kSavedTime = 1'600'000'000'123'456'789;

// Eight bytes, lowest first, whatever the host's own order: 0x0102 becomes 02 01 and six zero
// bytes.
std::string Le64(std::uint64_t value) {
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return bytes;
}

// Wall-clock time since the epoch, the scale on which the saved moment is compared.
std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A version 11 record is the version 10 record followed by 16 bytes: the size, then the last write
// in nanoseconds. The cast keeps the bits of the signed time.
std::string StampedRecord(std::string_view path, std::uint64_t size, std::int64_t lastWrite) {
    return SnapshotRecord(path) + Le64(size) + Le64(static_cast<std::uint64_t>(lastWrite));
}

void SetLastWrite(const FixtureMachine& machine, std::string_view os2Path, std::int64_t ns) {
    // The access time is left alone. The last write is split into seconds and the rest: kSavedTime
    // gives 1600000000 s and 123456789 ns. The time must not be negative, as the remainder would
    // then be negative too.
    const timespec times[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    // A link would get the time itself, not its target. Setting a time also moves the entry's
    // status-change time to the present, which no caller can set back.
    ASSERT_EQ(utimensat(AT_FDCWD, machine.HostPath(os2Path).c_str(), times, AT_SYMLINK_NOFOLLOW),
              0);
}

using Change = std::pair<char, std::string>;

// DIFFDATA.DAT and the lines sent during the scan: new and changed entries are sent, removed
// ones are not.
struct ScanResult {
    std::string bytes;
    std::vector<std::string> lines;
};

// Builds both outputs from one list. Each change adds a record to the bytes, but a removal adds no
// line. The list must stand in the order in which the scan reports, since both outputs are
// compared in order.
ScanResult Expected(const std::vector<Change>& changes) {
    ScanResult result;
    for (const auto& [kind, path] : changes) {
        result.bytes += ChangeRecord(kind, path);
        if (kind == 'n') {
            result.lines.push_back("line neu : " + path);
        } else if (kind == 'c') {
            result.lines.push_back("line geändert : " + path);
        }
    }
    return result;
}

// A file's record carries the mark and the moment the snapshot began, taken before the walk; a
// folder's is zero.
TEST(ChangedFilesTest, Version11RecordsCarryTheMomentOfTheSaveForFilesAndZeroForFolders) {
    FixtureMachine machine;
    machine.WriteHostFile("C:\\Apps\\Tool.EXE", "twelve bytes");
    WorkerHarness harness;
    // Taken just before and just after the run, the two times enclose the moment that the snapshot
    // may record.
    const std::int64_t before = NowNanoseconds();
    ASSERT_TRUE(harness.Run(SnapshotFileSystem,
                            harness.Job(kProgramDirectory, kFullScanMask, 4, 0, kStamped),
                            WMU_SAVE_DONE));
    const std::int64_t after = NowNanoseconds();

    const std::string snapshot = machine.ReadHostFile(kSnapshot);
    // The path and the mark together find the record; the saved moment is the eight bytes right
    // behind them. It cannot be known beforehand, so it is read out and then used to build the
    // expected file.
    const std::string tool = SnapshotRecord("c:\\Apps\\Tool.EXE") + Le64(kSavedAtMark);
    const std::size_t at = snapshot.find(tool);
    ASSERT_NE(at, std::string::npos);
    std::int64_t savedAt = 0;
    std::memcpy(&savedAt, snapshot.data() + at + tool.size(), sizeof savedAt);
    EXPECT_LE(before, savedAt);
    EXPECT_LE(savedAt, after);
    // The length is given because a string built from the literal alone would end at its first
    // zero byte. Both files carry the same savedAt, as the moment is taken once for the whole
    // snapshot. Nothing below c:\QUORIN is listed, not even the snapshot being written.
    const std::string expected =
        std::string("\x0B\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00", 12) +
        StampedRecord("c:\\Apps", 0, 0) +
        StampedRecord("c:\\Apps\\Tool.EXE", kSavedAtMark, savedAt) +
        StampedRecord("c:\\CONFIG.SYS", kSavedAtMark, savedAt) + StampedRecord("c:\\OS2", 0, 0) +
        StampedRecord("c:\\QUORIN", 0, 0);
    EXPECT_EQ(snapshot, expected);
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

struct ChangeCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> before;  // files, each with the saved time
    // Runs between the snapshot and the scan, on a tree whose files all have the saved time.
    std::function<void(const FixtureMachine&)> change;
    std::vector<Change> changes;
};

class ChangeCaseTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeCaseTest, EachChangedEntryIsReportedOnceWithItsKind) {
    const ChangeCase& test = GetParam();
    FixtureMachine machine;
    for (const std::string& file : test.before) {
        MakeEntry(machine, file);
        // The time is set before the snapshot, so that this change of status lies before the saved
        // moment and does not count as a change.
        SetLastWrite(machine, file, kSavedTime);
    }
    WorkerHarness harness;
    const ScanJob job = harness.Job(kProgramDirectory, kFullScanMask, 4, 0, kStamped);
    ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    // Drops what the save sent, so that the lines checked below come from the scan alone.
    harness.notifications.clear();
    test.change(machine);

    ASSERT_TRUE(harness.Run(ScanForChanges, job, WMU_ANALYSIS_DONE));
    const ScanResult expected = Expected(test.changes);
    EXPECT_EQ(machine.ReadHostFile(kChanges), expected.bytes);
    EXPECT_THAT(harness.Lines(), ElementsAreArray(expected.lines));
    EXPECT_THAT(harness.Boxes(), IsEmpty());
}

// Forty folders with one file each. Numbers from 10 to 49 all have two digits, so the order by
// name is also the order by number.
std::vector<std::string> WideTree() {
    std::vector<std::string> files;
    for (int i = 10; i < 50; ++i) {
        files.push_back("C:\\wide\\d" + std::to_string(i) + "\\f.txt");
    }
    return files;
}

INSTANTIATE_TEST_SUITE_P(
    Version11, ChangeCaseTest,
    ::testing::Values(
        ChangeCase{"UntouchedTree",
                   {"C:\\tools\\a.exe", "C:\\tools\\sub\\b.dll"},
                   [](const FixtureMachine&) {},
                   {}},
        ChangeCase{"SameSizeAndATimeOneNanosecondLater",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // The write alone would set the present time; the next call puts it one
                       // nanosecond past the saved one, a difference that whole seconds would
                       // hide.
                       m.WriteHostFile("C:\\tools\\a.exe", "y");
                       SetLastWrite(m, "C:\\tools\\a.exe", kSavedTime + 1);
                   },
                   {{'c', "c:\\tools\\a.exe"}}},
        // Size and last write as they were: the change of status still shows.
        ChangeCase{"RewrittenWithItsOldSizeAndTime",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // The next call puts the last write back to the saved time, so neither size
                       // nor last write gives the rewrite away. Only the status-change time, which
                       // the host moves by itself, does.
                       m.WriteHostFile("C:\\tools\\b.exe", "y");
                       SetLastWrite(m, "C:\\tools\\b.exe", kSavedTime);
                   },
                   {{'c', "c:\\tools\\b.exe"}}},
        ChangeCase{"ModeChangedOnly",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // A new permission touches neither the content nor the last write, only the
                       // status.
                       fs::permissions(m.HostPath("C:\\tools\\a.exe"), fs::perms::owner_exec,
                                       fs::perm_options::add);
                   },
                   {{'c', "c:\\tools\\a.exe"}}},
        ChangeCase{"GrownFileWithItsOldTime",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // The last write is put back after the file has grown to five bytes, so the
                       // time alone would suggest an untouched file.
                       m.WriteHostFile("C:\\tools\\b.exe", "grown");
                       SetLastWrite(m, "C:\\tools\\b.exe", kSavedTime);
                   },
                   {{'c', "c:\\tools\\b.exe"}}},
        // The path stays, its entry is another: changed, and what the folder holds is new.
        ChangeCase{"FileReplacedByAFolderOfTheSameName",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // The path exists on both sides, so it is one change and not a removal plus
                       // a new entry. The file inside has no counterpart in the snapshot and is
                       // new.
                       fs::remove(m.HostPath("C:\\tools\\a.exe"));
                       MakeEntry(m, "C:\\tools\\a.exe\\inner.dll");
                   },
                   {{'c', "c:\\tools\\a.exe"}, {'n', "c:\\tools\\a.exe\\inner.dll"}}},
        ChangeCase{"FolderReplacedByAFileOfTheSameName",
                   {"C:\\tools\\sub\\x.dll", "C:\\tools\\z.exe"},
                   [](const FixtureMachine& m) {
                       // The reverse case: the path stays and is changed, while the file the
                       // folder held is only in the snapshot and counts as removed.
                       fs::remove_all(m.HostPath("C:\\tools\\sub"));
                       MakeEntry(m, "C:\\tools\\sub");
                   },
                   {{'c', "c:\\tools\\sub"}, {'d', "c:\\tools\\sub\\x.dll"}}},
        // A folder's own time moves with what it holds; only the new entry is reported.
        ChangeCase{"NewAndRemovedFilesLeaveTheirFolderUnchanged",
                   {"C:\\tools\\a.exe", "C:\\tools\\b.exe"},
                   [](const FixtureMachine& m) {
                       // Removing and creating entries moves the last write of C:\tools, yet the
                       // folder's record holds zeros and it must not be reported.
                       fs::remove(m.HostPath("C:\\tools\\b.exe"));
                       MakeEntry(m, "C:\\tools\\new.exe");
                   },
                   {{'d', "c:\\tools\\b.exe"}, {'n', "c:\\tools\\new.exe"}}},
        // Forty folders are walked by helper threads, which pass the stamps on.
        ChangeCase{"AChangeDeepInAWideTree",
                   WideTree(),
                   [](const FixtureMachine& m) {
                       // One second before the saved time: an older last write is a change just as
                       // a newer one is. The other 39 files must stay unreported.
                       SetLastWrite(m, "C:\\wide\\d37\\f.txt", kSavedTime - 1'000'000'000);
                   },
                   {{'c', "c:\\wide\\d37\\f.txt"}}}),
    [](const auto& info) { return info.param.name; });

// The scan reads the layout the snapshot was written in, whatever the settings say now.
TEST(ChangedFilesTest, TheSnapshotsOwnVersionDecidesWhetherStampsAreCompared) {
    // The two versions are crossed: a version 10 snapshot has no stamps to compare, so the later
    // write goes unseen even under version 11 settings, while a version 11 snapshot is compared in
    // full under version 10 settings.
    const struct {
        const char* name;
        USHORT snapshotVersion, scanVersion;
        std::string changes;
    } cases[] = {
        {"version 10 snapshot, version 11 settings", 10, kStamped, ""},
        {"version 11 snapshot, version 10 settings", kStamped, 10,
         ChangeRecord('c', "c:\\tools\\a.exe")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        MakeEntry(machine, "C:\\tools\\a.exe");
        SetLastWrite(machine, "C:\\tools\\a.exe", kSavedTime);
        WorkerHarness harness;
        ASSERT_TRUE(
            harness.Run(SnapshotFileSystem,
                        harness.Job(kProgramDirectory, kFullScanMask, 4, 0, entry.snapshotVersion),
                        WMU_SAVE_DONE));
        // The file exists on both sides, so its stamp is the only thing that can reveal this
        // change.
        SetLastWrite(machine, "C:\\tools\\a.exe", kSavedTime + 1'000'000'000);
        ASSERT_TRUE(harness.Run(
            ScanForChanges, harness.Job(kProgramDirectory, kFullScanMask, 4, 0, entry.scanVersion),
            WMU_ANALYSIS_DONE));
        EXPECT_EQ(machine.ReadHostFile(kChanges), entry.changes);
    }
}

TEST(ChangedFilesTest, ADamagedVersion11RecordStopsTheScanAsUnreadable) {
    const std::string header("\x0B\0\0\0\x04\0\0\0\0\0\0\0", 12);
    // The size and time are arbitrary; the cases below are about the length of the record.
    const std::string whole = StampedRecord("c:\\config.sys", 1, 2);
    // The first case lacks the last 3 of the stamp's 16 bytes, and the second ends where the stamp
    // should begin. In the third, the bytes read as a stamp belong to the following record, so
    // reading on from there loses the record boundaries.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"stamp cut short", header + whole.substr(0, whole.size() - 3)},
        {"a record without its stamp", header + SnapshotRecord("c:\\config.sys")},
        {"records of version 10 behind a version 11 header",
         header + SnapshotRecord("c:\\config.sys") + SnapshotRecord("c:\\os2") +
             SnapshotRecord("c:\\quorin")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        // The snapshot is written directly, without a save, so the scan meets exactly these bytes.
        machine.WriteHostFile(kSnapshot, entry.bytes);
        WorkerHarness harness;
        EXPECT_FALSE(harness.Run(ScanForChanges,
                                 harness.Job(kProgramDirectory, kFullScanMask, 4, 0, kStamped),
                                 WMU_ANALYSIS_DONE));
        const std::vector<RecordedBox> boxes = harness.Boxes();
        // The scan stops at the damage and tells the user once, with the file's name, instead of a
        // box for each bad record.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].request.text,
                  "Aus folgender Datei kann nicht gelesen werden : DIRDATA.DAT");
        EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
        EXPECT_EQ(boxes[0].request.style, 16448u);
    }
}

}  // namespace
