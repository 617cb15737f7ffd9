/*
 * Checks the spelling of host paths as OS/2 paths when one drive's folder lies inside another's.
 */
#include <gtest/gtest.h>

#include <optional>

#include "FixtureMachine.h"
#include "platform/dos/HostPathSpeller.h"

namespace {

// D: lies inside C:'s folder: its entries are named on D:, the innermost drive.
TEST(HostPathSpellerTest, NamesHostPathsOnTheInnermostDriveWithEscapedNames) {
    FixtureMachine outer;
    MachineConfig config = CurrentMachine();
    const std::string c = outer.DriveFolder('C');
    outer.Mkdir("C:\\INNER");
    config.drives.push_back({'D', c + "/INNER"});
    // The speller is given no configuration, so the nested machine is booted before it is built.
    ASSERT_TRUE(BootMachine(config));
    const HostPathSpeller speller;
    // "/INNERx" stays on C: because a drive's folder must match up to a separator. A backslash
    // inside a host name becomes byte 0x10 and its hex code "5C".
    const struct {
        std::string host;
        std::optional<std::string> os2;
    } cases[] = {
        {c + "/A/b.txt", "C:\\A\\b.txt"},
        {c, "C:"},
        {c + "/INNER/x", "D:\\x"},
        {c + "/INNERx", "C:\\INNERx"},
        {c + "/a\\b", std::string("C:\\a\x10"
                                  "5Cb")},
        {c + "x/y", std::nullopt},
        {"/", std::nullopt},
    };
    for (const auto& [host, os2] : cases) {
        std::string spelled;
        const bool named = speller.Spell(host, spelled);
        EXPECT_EQ(named ? std::optional(spelled) : std::nullopt, os2) << host;
    }
}

}  // namespace
