// Damaged snapshots, made by seeded mutations of a real one: the scan either completes or stops
// with one read-error box, and whatever it wrote is made of whole change records.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "TestTree.h"
#include "WorkerHarness.h"
#include "core/Notifications.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"

namespace {

// Takes one real snapshot of a small tree and runs the scan on 60 damaged copies of it. Mutate
// applies one random change to a byte string; the test stacks several on a fresh copy of the
// original, writes the result over the snapshot, scans, checks the boxes and hands any changes
// file to AreWholeChangeRecords. The rounds share one machine and one random generator, so the
// damage in a round depends on the draws before it.
std::string Mutate(std::string bytes, std::mt19937& random) {
    // The upper bound is inclusive, so the result may be one past the last byte, which resize and
    // insert accept even for an empty string.
    const auto position = [&] {
        return std::uniform_int_distribution<std::size_t>(0, bytes.size())(random);
    };
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:  // a byte changed
            if (!bytes.empty()) {
                // The remainder folds a position at the end back to 0; the guard above avoids
                // dividing by zero.
                bytes[position() % bytes.size()] = static_cast<char>(random());
            }
            break;
        case 1:  // cut short
            bytes.resize(position());
            break;
        case 2:  // bytes inserted
            bytes.insert(position(), std::string(1 + random() % 6, static_cast<char>(random())));
            break;
        default: {  // a length field anywhere replaced by a large or small number
            const std::size_t at = position();
            const std::uint32_t length = random() % 2 ? random() : random() % 8;
            // Writes low byte first and stops at the end of the string, so a late position changes
            // fewer than four bytes.
            for (int i = 0; i < 4 && at + i < bytes.size(); ++i) {
                bytes[at + i] = static_cast<char>(length >> (8 * i));
            }
        }
    }
    return bytes;
}

// Whole change records: kind 'n' or 'd', a length, the path and its zero.
bool AreWholeChangeRecords(std::string_view bytes) {
    while (!bytes.empty()) {
        if (bytes.size() < 5 || (bytes[0] != 'n' && bytes[0] != 'd')) {
            return false;
        }
        std::uint32_t length = 0;
        // Reads from the highest byte down: 0B 00 00 00 gives 11.
        for (int i = 4; i >= 1; --i) {
            length = (length << 8) | static_cast<unsigned char>(bytes[i]);
        }
        if (length == 0 || bytes.size() < 5 + length || bytes[4 + length] != '\0') {
            return false;
        }
        // The length counts the closing zero: c:\a has length 5, so its record takes 10 bytes.
        bytes.remove_prefix(5 + length);
    }
    return true;
}

TEST(SnapshotFuzzTest, DamagedSnapshotsNeverCrashTheScanNorLeaveHalfRecords) {
    FixtureMachine machine;
    for (const char* entry :
         {"C:\\apps\\one.exe", "C:\\apps\\sub\\two.dll", "C:\\b.txt", "C:\\OS2\\CMD.EXE"}) {
        MakeEntry(machine, entry);
    }
    {
        WorkerHarness harness;
        const ScanJob job = harness.Job("c:\\quorin", kFullScanMask, 4);
        ASSERT_TRUE(harness.Run(SnapshotFileSystem, job, WMU_SAVE_DONE));
    }
    const std::string original = machine.ReadHostFile("C:\\QUORIN\\DIRDATA.DAT");

    std::mt19937 random(20240611);
    int completed = 0;
    int stopped = 0;
    for (int round = 0; round < 60; ++round) {
        std::string damaged = original;
        // Rounds 0, 1 and 2 get one, two and three mutations, then the pattern repeats.
        for (int mutation = 1 + round % 3; mutation > 0; --mutation) {
            damaged = Mutate(damaged, random);
        }
        machine.WriteHostFile("C:\\QUORIN\\DIRDATA.DAT", damaged);
        // A new harness per round keeps earlier boxes out of the count.
        WorkerHarness scan;
        const ScanJob scanJob = scan.Job("c:\\quorin", kFullScanMask, 4);
        const bool done = scan.Run(ScanForChanges, scanJob, WMU_ANALYSIS_DONE);
        const std::vector<RecordedBox> boxes = scan.Boxes();
        if (done) {
            ++completed;
            EXPECT_TRUE(boxes.empty()) << "round " << round;
        } else {
            ++stopped;
            // Must be fatal, since boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1u) << "round " << round;
            EXPECT_TRUE(boxes[0].request.text ==
                            "Aus folgender Datei kann nicht gelesen werden : DIRDATA.DAT" ||
                        boxes[0].request.text == "Fehler beim Lesen der Datei DIRDATA.DAT")
                << boxes[0].request.text;
        }
        const std::string changes = machine.HostPath("C:\\QUORIN\\diffdata.dat");
        if (std::filesystem::exists(changes)) {
            EXPECT_TRUE(AreWholeChangeRecords(machine.ReadHostFile("C:\\QUORIN\\diffdata.dat")))
                << "round " << round;
            // Otherwise a round that stops before creating the file would check the previous
            // round's records.
            std::filesystem::remove(changes);
        }
    }
    // The mutations must exercise both outcomes, or the test shows nothing.
    EXPECT_GT(completed, 0);
    EXPECT_GT(stopped, 0);
}

}  // namespace
