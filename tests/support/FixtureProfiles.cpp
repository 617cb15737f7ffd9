/*
 * Converts between ProfileMap, whose values are plain byte strings, and the profile format of the
 * prf library. Writing goes through SerializeIni and an atomic file replacement, reading through
 * ParseProfileFile, which both readers share. Failures are reported to GoogleTest rather than
 * thrown, so callers carry on with an empty result.
 */
#include "FixtureProfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/prf/HostFile.h"
#include "platform/prf/IniFormat.h"

namespace {

prf::Bytes ToBytes(std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return prf::Bytes(first, first + text.size());
}

std::string ToString(const prf::Bytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<prf::ProfileContents> ParseProfileFile(const FixtureMachine& machine,
                                                     std::string_view os2Path) {
    std::ifstream file(machine.HostPath(os2Path), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The buffer iterators leave the stream's state alone, so after the read `file` still tells
    // only whether the open succeeded.
    auto contents = file ? prf::ParseIni(ToBytes(text)) : std::nullopt;
    EXPECT_TRUE(contents) << os2Path << " is missing or not a valid profile";
    return contents;
}

}  // namespace

std::string Sz(std::string_view text) {
    return std::string(text) + '\0';
}

std::string U16Le(std::uint16_t value) {
    // The list keeps zero bytes: 10 gives 0A 00, and 0 gives two zeros, not an empty string.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string U32Le(std::uint32_t value) {
    // Low half first: 0x12345678 gives 78 56 34 12.
    return U16Le(static_cast<std::uint16_t>(value & 0xFFFF)) +
           U16Le(static_cast<std::uint16_t>(value >> 16));
}

void WriteProfile(const FixtureMachine& machine, std::string_view os2Path,
                  const ProfileMap& contents) {
    prf::ProfileContents profile;
    for (const auto& [application, keys] : contents) {
        prf::ProfileApplication& added = profile.applications.emplace_back();
        added.name = application;
        for (const auto& [key, value] : keys) {
            added.keys.push_back({key, ToBytes(value)});
        }
    }
    const auto written =
        prf::WriteHostFileAtomically(machine.HostPath(os2Path), *prf::SerializeIni(profile));
    // ASSERT_TRUE leaves only this function. WriteLiveProfiles and WriteSettingsFiles still go on
    // to their second file after a failure in the first.
    ASSERT_TRUE(written) << "cannot write the profile " << os2Path;
}

ProfileMap ReadProfile(const FixtureMachine& machine, std::string_view os2Path) {
    ProfileMap map;
    if (const auto contents = ParseProfileFile(machine, os2Path)) {
        for (const auto& application : contents->applications) {
            for (const auto& key : application.keys) {
                // The entry is made only here, so an application without keys is absent from the
                // map, though ReadProfileApplications lists it. If a key came twice, the later
                // value would win.
                map[application.name][key.name] = ToString(key.value);
            }
        }
    }
    return map;
}

std::vector<std::string> ReadProfileApplications(const FixtureMachine& machine,
                                                 std::string_view os2Path) {
    std::vector<std::string> names;
    if (const auto contents = ParseProfileFile(machine, os2Path)) {
        for (const auto& application : contents->applications) {
            names.push_back(application.name);
        }
    }
    return names;
}

void WriteLiveProfiles(const FixtureMachine& machine, const ProfileMap& user,
                       const ProfileMap& system) {
    WriteProfile(machine, kUserProfile, user);
    WriteProfile(machine, kSystemProfile, system);
}

void WriteSettingsFiles(const FixtureMachine& machine, std::uint16_t version) {
    // programPath takes 10 bytes, the 9 characters of C:\QUORIN and the zero; Version takes 2.
    const ProfileMap settings = {
        {"Path", {{"programPath", Sz(FixtureMachine::kProgramDirectory)}}},
        {"Program", {{"Version", U16Le(version)}}},
    };
    WriteProfile(machine, "QUORIN.INI", settings);
    WriteProfile(machine, std::string(FixtureMachine::kProgramDirectory) + "\\QUORIN.INI",
                 settings);
}
