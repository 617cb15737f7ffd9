/*
 * Checks CopyProfile, which copies the entries of a live profile into a target file. The fixture
 * runs it on a separate thread and joins that thread before a test examines the target and the
 * recorded boxes. Beyond plain copies, the tests cover failing reads, opens and writes, and a
 * source that changes during the copy, first at a chosen moment through a hook after the size
 * query, then continuously from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "ProfileTestSupport.h"
#include "platform/prf/FaultInjection.h"
#include "platform/prf/Profile.h"
#include "profiles/ProfileCopy.h"

namespace {

constexpr const char* kTarget = "C:\\QUORIN\\OS2SAVE.INI";

class ProfileCopyTest : public ::testing::Test {
  protected:
    // Runs the worker on its own thread, as the save starts it, and waits for its end.
    void RunCopy(HINI source, const std::string& target = kTarget) {
        // The thread receives only a reference to the job, so the job must live until the join
        // below.
        const ProfileCopyJob job{NULLHANDLE, source, target};
        std::thread worker(CopyProfile, std::cref(job));
        worker.join();
    }

    FixtureMachine machine;
    BoxRecorder recorder;
};

// Holds the awkward entries: zeros inside a value, a value of 65535 bytes, names with mixed case
// and bytes above 0x7F, and empty values both alone and beside others.
const ProfileMap kSource = {
    {"Binary", {{"Zeros", std::string("\0\1\0\2\0", 5)}, {"Longest", std::string(65535, 'v')}}},
    {"MiXeD cAsE \x81", {{"kEy \xff", Sz("x")}}},
    {"OnlyEmptyValues", {{"a", ""}, {"b", ""}}},
    {"PM_Colors", {{"Background", Sz("255 255 255")}, {"Empty", ""}}},
};

// Empty values are not copied, so PM_Colors loses one key and OnlyEmptyValues vanishes as an
// application.
const ProfileMap kCopied = {
    {"Binary", {{"Zeros", std::string("\0\1\0\2\0", 5)}, {"Longest", std::string(65535, 'v')}}},
    {"MiXeD cAsE \x81", {{"kEy \xff", Sz("x")}}},
    {"PM_Colors", {{"Background", Sz("255 255 255")}}},
};

struct SourceCase {
    const char* name;
    HINI source;
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class CopySourceTest : public ProfileCopyTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(CopySourceTest, CopiesEveryNonEmptyValueByteForByte) {
    const bool user = GetParam().source == HINI_USERPROFILE;
    // The other live profile gets different content, so a copy that ignored the handle and read
    // the wrong profile would fail the comparison.
    const ProfileMap decoy = {{"OtherProfile", {{"k", Sz("v")}}}};
    WriteLiveProfiles(machine, user ? kSource : decoy, user ? decoy : kSource);

    RunCopy(GetParam().source);

    EXPECT_EQ(ReadProfile(machine, kTarget), kCopied);
    // The list of application names is checked separately, so that OnlyEmptyValues does not remain
    // as a name without keys.
    EXPECT_EQ(ReadProfileApplications(machine, kTarget),
              (std::vector<std::string>{"Binary", "MiXeD cAsE \x81", "PM_Colors"}));
    EXPECT_TRUE(recorder.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Sources, CopySourceTest,
                         ::testing::Values(SourceCase{"UserProfile", HINI_USERPROFILE},
                                           SourceCase{"SystemProfile", HINI_SYSTEMPROFILE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileCopyTest, SourceWithoutApplicationsGivesTargetWithoutApplications) {
    WriteLiveProfiles(machine);
    RunCopy(HINI_USERPROFILE);
    EXPECT_EQ(ReadProfile(machine, kTarget), ProfileMap{});
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(ProfileCopyTest, ExistingTargetKeepsOtherEntriesAndGetsValuesReplaced) {
    WriteLiveProfiles(machine, kSource);
    WriteProfile(machine, kTarget,
                 {{"Old", {{"k", Sz("1")}}}, {"PM_Colors", {{"Background", Sz("0 0 0")}}}});

    RunCopy(HINI_USERPROFILE);

    // The copy merges into an existing target: Old survives, while Background changes from "0 0 0"
    // to "255 255 255".
    ProfileMap expected = kCopied;
    expected["Old"] = {{"k", Sz("1")}};
    EXPECT_EQ(ReadProfile(machine, kTarget), expected);
}

TEST_F(ProfileCopyTest, FailingWriteStopsWithOneBoxAndKeepsWhatCameBefore) {
    WriteLiveProfiles(machine, {{"A1", {{"k1", Sz("1")}, {"k2", Sz("2")}}},
                                {"A2", {{"k1", Sz("1")}, {"k2", Sz("2")}, {"k3", Sz("3")}}},
                                {"A3", {{"k1", Sz("1")}}}});
    {
        // The four writes that pass are k1 and k2 of A1, then k1 and k2 of A2. The copy stops at
        // A2/k3, so A3 is not reached, and what was written is not rolled back.
        const WriteFault fault(4);  // the third key of A2 is the fifth write
        RunCopy(HINI_USERPROFILE);
    }
    EXPECT_EQ(ReadProfile(machine, kTarget),
              (ProfileMap{{"A1", {{"k1", Sz("1")}, {"k2", Sz("2")}}},
                          {"A2", {{"k1", Sz("1")}, {"k2", Sz("2")}}}}));
    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim schreiben in eine Profildatei !")});
}

TEST_F(ProfileCopyTest, CorruptLiveProfileStopsAndLeavesTheSavedCopyAlone) {
    WriteLiveProfiles(machine);
    machine.WriteHostFile("C:\\OS2\\OS2.INI", "this is no profile at all");
    WriteProfile(machine, kTarget, {{"Saved", {{"k", Sz("1")}}}});
    // The target is compared byte for byte, so even rewriting it with equal entries in another
    // layout would be noticed.
    const std::string before = machine.ReadHostFile(kTarget);

    RunCopy(HINI_USERPROFILE);

    EXPECT_EQ(machine.ReadHostFile(kTarget), before);
    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Kopieren einer Profildatei !")});
}

TEST_F(ProfileCopyTest, TargetThatCannotBeOpenedStopsWithItsBox) {
    WriteLiveProfiles(machine, kSource);
    RunCopy(HINI_USERPROFILE, "C:\\NO SUCH FOLDER\\OS2SAVE.INI");
    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Lesen aus einer Profildatei !")});
}

// A value of the writer below: its length first, so a value cut short is recognised.
std::string BusyValue(int length) {
    return std::to_string(length) + ":" + std::string(length, '#');
}

// BusyValue(3) is "3:###"; cut to "3:##" it no longer equals the value rebuilt from its own
// prefix. The text before the colon must be a number, as std::stoi throws otherwise.
bool IsWholeBusyValue(const std::string& value) {
    const auto colon = value.find(':');
    return colon != std::string::npos && value == BusyValue(std::stoi(value.substr(0, colon)));
}

// Another program changes the live profile between the size query and the read of one entry.
struct ChangeCase {
    const char* name;
    const char* app;
    const char* key;  // null: the application's key list
    std::function<void()> change;
    ProfileMap copied;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

void Store(const char* app, const char* key, const std::string& value) {
    PrfWriteProfileData(HINI_USERPROFILE, app, key, value.data(), static_cast<ULONG>(value.size()));
}

// In the first case the value grows from 5 bytes ("3:###") to 304, so a buffer sized by the
// earlier query is too small and the new value must still arrive whole. In the other two the entry
// is gone by the time of the read, which must count as nothing to copy and not as an error. A null
// value deletes a key, and a null key deletes the whole application.
const ChangeCase kChangeCases[] = {
    {"ValueGrowsBeforeItIsRead",
     "Busy",
     "k",
     [] { Store("Busy", "k", BusyValue(300)); },
     {{"Busy", {{"k", BusyValue(300)}, {"keep", Sz("1")}}}, {"Gone", {{"g", Sz("g")}}}}},
    {"KeyDeletedBeforeItIsRead",
     "Busy",
     "k",
     [] { PrfWriteProfileData(HINI_USERPROFILE, "Busy", "k", nullptr, 0); },
     {{"Busy", {{"keep", Sz("1")}}}, {"Gone", {{"g", Sz("g")}}}}},
    {"ApplicationDeletedBeforeItsKeysAreRead",
     "Gone",
     nullptr,
     [] { PrfWriteProfileData(HINI_USERPROFILE, "Gone", nullptr, nullptr, 0); },
     {{"Busy", {{"k", BusyValue(3)}, {"keep", Sz("1")}}}}},
};

class SourceChangedTest : public ProfileCopyTest, public ::testing::WithParamInterface<ChangeCase> {
  protected:
    // Clears the hook even if the awaited query never came, so it cannot reach into a later test.
    ~SourceChangedTest() override { PrfAfterQuerySizeForTesting({}); }
};

TEST_P(SourceChangedTest, CopyHoldsWholeEntriesOnly) {
    const ChangeCase& c = GetParam();
    WriteLiveProfiles(
        machine, {{"Busy", {{"k", BusyValue(3)}, {"keep", Sz("1")}}}, {"Gone", {{"g", Sz("g")}}}});
    // Installed after the live profiles are written, so the setup cannot trigger it.
    PrfAfterQuerySizeForTesting([&c](const char* app, const char* key) {
        // A null key stands for the query of the key list and matches only a case whose key is
        // null too; the null checks come first because std::string cannot be built from a null
        // pointer.
        if (app != nullptr && std::string(app) == c.app &&
            (key == nullptr ? c.key == nullptr : c.key != nullptr && std::string(key) == c.key)) {
            // Removing the hook before the change means a repeated size query finds the entry
            // settled.
            PrfAfterQuerySizeForTesting({});  // once
            c.change();
        }
    });

    RunCopy(HINI_USERPROFILE);

    EXPECT_EQ(ReadProfile(machine, kTarget), c.copied);
    EXPECT_TRUE(recorder.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceChangedTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program keeps writing the live profile while it is copied, again and again: it makes
// one value longer each time and adds applications. Every copy holds the untouched applications
// as they were and each value whole.
TEST_F(ProfileCopyTest, CopyWhileAnotherThreadWritesTheSource) {
    ProfileMap stable;
    for (int i = 0; i < 5; ++i) {
        stable["Stable" + std::to_string(i)] = {{"a", Sz("one")}, {"b", std::string("\0\1", 2)}};
    }
    ProfileMap source = stable;
    source["Busy"] = {{"k", BusyValue(1)}};
    WriteLiveProfiles(machine, source);

    std::atomic<bool> copiesEnded = false;
    std::thread writer([&] {
        // Starts at 2 because the source already holds BusyValue(1), so each store makes the value
        // longer. Rounds 10, 20 and so on also add an application, which changes the application
        // list during a copy.
        for (int round = 2; !copiesEnded; ++round) {
            Store("Busy", "k", BusyValue(round));
            if (round % 10 == 0) {
                Store(("Added" + std::to_string(round)).c_str(), "k", BusyValue(round));
            }
        }
    });
    for (int copy = 0; copy < 10; ++copy) {
        // A fresh target for each copy keeps entries of an earlier copy from hiding a missing one.
        const std::string target = "C:\\QUORIN\\COPY" + std::to_string(copy) + ".INI";
        RunCopy(HINI_USERPROFILE, target);
        ProfileMap copiedStable;
        for (const auto& [application, keys] : ReadProfile(machine, target)) {
            if (application.starts_with("Stable")) {
                copiedStable[application] = keys;
                continue;
            }
            // How far the writer has come is a matter of timing, so Busy and the added
            // applications are checked for whole values, not for a certain length.
            for (const auto& [key, value] : keys) {
                EXPECT_TRUE(IsWholeBusyValue(value)) << application << "/" << key << ": " << value;
            }
        }
        // Comparing the whole map also catches a stable application that is missing from the copy.
        EXPECT_EQ(copiedStable, stable);
    }
    // The checks above are EXPECT, not ASSERT: returning before this join would destroy a joinable
    // thread and end the test program.
    copiesEnded = true;
    writer.join();
    EXPECT_TRUE(recorder.boxes().empty());
}

}  // namespace
