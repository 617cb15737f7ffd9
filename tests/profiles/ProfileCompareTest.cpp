/*
 * Checks how CompareUserProfile finds the applications that the live user profile has and a saved
 * copy lacks, and stores them in a changes file. Tests write both profiles to a fixture machine,
 * run the comparison, then look at the changes file, at the message boxes caught by the recorder,
 * or at both. The failure tests also pin down what remains on disk when an input is damaged or a
 * store fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "ProfileTestSupport.h"
#include "profiles/ProfileCompare.h"

namespace {

constexpr const char* kSaved = "C:\\QUORIN\\OS2SAVE.INI";
constexpr const char* kChanges = "DIFF.INI";  // in the current directory

const ProfileMap kSavedProfile = {
    {"Existing", {{"k", Sz("1")}}},
    {"Changed", {{"v", Sz("old")}}},
    {"Case", {{"k", Sz("x")}}},
};

// The live profile after an installation: a key added to an existing application, a value
// changed in one, and new applications, one of them differing from a saved one only in case.
const ProfileMap kLiveProfile = {
    {"Existing", {{"k", Sz("1")}, {"added key", Sz("new")}}},
    {"Changed", {{"v", Sz("new")}}},
    {"Case", {{"k", Sz("x")}}},
    {"case", {{"k", Sz("y")}}},
    {"NewApp", {{"a", Sz("1")}, {"empty", ""}, {"bin", std::string("\0\1\0", 3)}}},
    {"AllEmpty", {{"e", ""}}},
};

// Whole applications count as added, not single keys: Existing gained a key and Changed got a new
// value, yet neither appears. The name comparison respects case, so case is new beside Case. Empty
// values are dropped, which removes NewApp/empty and leaves nothing of AllEmpty.
const ProfileMap kAdded = {
    {"case", {{"k", Sz("y")}}},
    {"NewApp", {{"a", Sz("1")}, {"bin", std::string("\0\1\0", 3)}}},
};

class ProfileCompareTest : public ::testing::Test {
  protected:
    // True after a run that stored its changes, false when the changes file could not be opened.
    // Tests that ignore the result judge the run by its boxes and files.
    bool Compare() { return CompareUserProfile(0, kSaved); }

    FixtureMachine machine;
    BoxRecorder recorder;
};

TEST_F(ProfileCompareTest, StoresTheAddedApplicationsWithTheirNonEmptyValues) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);

    EXPECT_TRUE(Compare());

    EXPECT_EQ(ReadProfile(machine, kChanges), kAdded);
    EXPECT_TRUE(recorder.boxes().empty());
}

// An empty copy made by the open would make every application added, and the delete would offer
// them all: a missing copy fails like any other open, and none is made.
TEST_F(ProfileCompareTest, MissingSavedCopyIsAnOpenFailureAndIsNotCreated) {
    WriteLiveProfiles(machine, kLiveProfile);

    Compare();

    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Öffnen der Profildatei !")});
    EXPECT_FALSE(std::filesystem::exists(machine.HostPath(kSaved)));
    EXPECT_EQ(ReadProfile(machine, kChanges), ProfileMap{});
}

TEST_F(ProfileCompareTest, SecondRunWithoutSaveAddsToTheFirst) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);
    Compare();

    ProfileMap later = kLiveProfile;
    later["NewApp"]["a"] = Sz("2");
    later.erase("case");
    later["Second"] = {{"s", Sz("s")}};
    WriteLiveProfiles(machine, later);
    Compare();

    // The second run replaces NewApp/a and adds Second, but does not remove case, although that
    // application has left the live profile. The changes file therefore accumulates over runs.
    ProfileMap expected = kAdded;
    expected["NewApp"]["a"] = Sz("2");
    expected["Second"] = {{"s", Sz("s")}};
    EXPECT_EQ(ReadProfile(machine, kChanges), expected);
}

// Each case damages one of the two inputs, and the expected text shows whether reading the live
// profile or opening the saved copy failed.
struct FailureCase {
    const char* name;
    bool liveCorrupt;
    bool savedCorrupt;
    const char* box;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

const FailureCase kFailureCases[] = {
    {"CorruptLiveProfile", true, false, "Fehler beim Lesen aus der USER.INI !"},
    {"CorruptSavedCopy", false, true, "Fehler beim Öffnen der Profildatei !"},
};

class CompareFailureTest : public ProfileCompareTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CompareFailureTest, ShowsItsBoxAndLeavesTheFilesWhole) {
    const FailureCase& c = GetParam();
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);
    // Earlier content makes it visible if a failing run empties or rewrites the changes file.
    WriteProfile(machine, kChanges, {{"Earlier", {{"k", Sz("1")}}}});
    if (c.liveCorrupt) {
        machine.WriteHostFile("C:\\OS2\\OS2.INI", std::string(40, '\xff'));
    }
    if (c.savedCorrupt) {
        machine.WriteHostFile(kSaved, "not a profile");
    }
    // Taken after the damage is done, so the damaged saved copy is also compared with its own
    // bytes.
    const std::string changesBefore = machine.ReadHostFile(kChanges);
    const std::string savedBefore = machine.ReadHostFile(kSaved);

    Compare();

    EXPECT_EQ(recorder.boxes(), std::vector{ProfileErrorBox(c.box)});
    EXPECT_EQ(machine.ReadHostFile(kChanges), changesBefore);
    EXPECT_EQ(machine.ReadHostFile(kSaved), savedBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileCompareTest, ChangesFileThatCannotBeOpenedFailsAtTheFirstStore) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);
    // A folder in the place of the changes file makes opening it fail while both inputs stay
    // readable.
    machine.Mkdir(kChanges);

    // The window shows the box of the store; the caller hears that nothing was written.
    EXPECT_FALSE(Compare());

    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Lesen aus der Profildatei !")});
}

TEST_F(ProfileCompareTest, FailingStoreKeepsWhatCameBefore) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);

    {
        // One write passes and the second fails. Nothing of case is expected either, because
        // NewApp is stored before it and the run stops at the failure.
        const WriteFault fault(1);  // NewApp/a is stored, NewApp/bin fails
        Compare();
    }

    EXPECT_EQ(ReadProfile(machine, kChanges), (ProfileMap{{"NewApp", {{"a", Sz("1")}}}}));
    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Lesen aus der Profildatei !")});
}

}  // namespace
