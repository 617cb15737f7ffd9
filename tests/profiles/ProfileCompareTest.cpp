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

const ProfileMap kAdded = {
    {"case", {{"k", Sz("y")}}},
    {"NewApp", {{"a", Sz("1")}, {"bin", std::string("\0\1\0", 3)}}},
};

class ProfileCompareTest : public ::testing::Test {
  protected:
    void Compare() { CompareUserProfile(0, kSaved); }

    FixtureMachine machine;
    BoxRecorder recorder;
};

TEST_F(ProfileCompareTest, StoresTheAddedApplicationsWithTheirNonEmptyValues) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);

    Compare();

    EXPECT_EQ(ReadProfile(machine, kChanges), kAdded);
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(ProfileCompareTest, MissingSavedCopyMakesEveryApplicationAdded) {
    WriteLiveProfiles(machine, kLiveProfile);

    Compare();

    ProfileMap everything = kLiveProfile;
    everything.erase("AllEmpty");
    everything["NewApp"].erase("empty");
    EXPECT_EQ(ReadProfile(machine, kChanges), everything);
    EXPECT_EQ(ReadProfile(machine, kSaved), ProfileMap{});
    EXPECT_TRUE(recorder.boxes().empty());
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

    ProfileMap expected = kAdded;
    expected["NewApp"]["a"] = Sz("2");
    expected["Second"] = {{"s", Sz("s")}};
    EXPECT_EQ(ReadProfile(machine, kChanges), expected);
}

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
    WriteProfile(machine, kChanges, {{"Earlier", {{"k", Sz("1")}}}});
    if (c.liveCorrupt) {
        machine.WriteHostFile("C:\\OS2\\OS2.INI", std::string(40, '\xff'));
    }
    if (c.savedCorrupt) {
        machine.WriteHostFile(kSaved, "not a profile");
    }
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
    machine.Mkdir(kChanges);

    Compare();

    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Lesen aus der Profildatei !")});
}

TEST_F(ProfileCompareTest, FailingStoreKeepsWhatCameBefore) {
    WriteLiveProfiles(machine, kLiveProfile);
    WriteProfile(machine, kSaved, kSavedProfile);

    {
        const WriteFault fault(1);  // NewApp/a is stored, NewApp/bin fails
        Compare();
    }

    EXPECT_EQ(ReadProfile(machine, kChanges), (ProfileMap{{"NewApp", {{"a", Sz("1")}}}}));
    EXPECT_EQ(recorder.boxes(),
              std::vector{ProfileErrorBox("Fehler beim Lesen aus der Profildatei !")});
}

}  // namespace
