/*
 * Turns the arguments of init into a booted machine. The arguments are first read into an
 * InitArguments without touching any drive; then either the usual machine is booted or a drive
 * table is built from the maps, sorted, checked and given a boot drive before it boots. Wrong
 * arguments give 2 and a hint at the help, a failed boot gives 1, and the reason travels in the
 * error string.
 */
#include "cli/InitArguments.h"

#include <algorithm>
#include <string_view>

#include "demo/DemoMachine.h"
#include "platform/dos/DriveFolders.h"
#include "platform/dos/Machine.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// The value of "--name VALUE" or "--name=VALUE" at `index`, which then moves past it.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments,
                                       std::size_t& index, std::string_view name) {
    const std::string& argument = arguments[index];
    // Without a following argument this form does not match, so a trailing "--map" ends up
    // reported as an unknown argument. A failed match leaves the index alone, which lets the
    // caller try the next option name on the same argument.
    if (argument == name && index + 1 < arguments.size()) {
        index += 2;
        return arguments[index - 1];
    }
    // The "=" belongs to the prefix, so "--mapping=x" is not taken for "--map".
    if (argument.starts_with(std::string(name) + "=")) {
        index += 1;
        return argument.substr(name.size() + 1);
    }
    return std::nullopt;
}

// The problem may be the error string itself, as two callers pass it; the sum is a finished new
// string before the assignment replaces the old text.
int UsageError(std::string& error, const std::string& problem) {
    error = problem + " (see quorin-cli --help)";
    return kUsageError;
}

// The boot drive: the one of --boot, else C: when mapped, else the first.
bool ChooseBootDrive(const InitArguments& parsed, MachineConfig& machine, std::string& error) {
    std::string_view boot = parsed.boot;
    if (boot.ends_with(':')) {
        boot.remove_suffix(1);
    }
    const auto mapped = [&machine](char letter) {
        return std::any_of(machine.drives.begin(), machine.drives.end(),
                           [letter](const DriveMapping& d) { return d.letter == letter; });
    };
    // Reading the first drive needs a table that is not empty, which the caller ensures by coming
    // here only with maps. The table is already sorted, so with D and F mapped and no C the choice
    // is D.
    if (parsed.boot.empty()) {
        machine.bootDrive = mapped('C') ? 'C' : machine.drives.front().letter;
        return true;
    }
    // Clearing bit 0x20 makes an ASCII letter upper case: "d:" has lost its colon above, and 'd'
    // (0x64) becomes 'D' (0x44). Text of any other length becomes the null character, which stands
    // for no drive letter and fails the lookup below.
    machine.bootDrive = boot.size() == 1 ? static_cast<char>(boot[0] & ~0x20) : '\0';
    if (!mapped(machine.bootDrive)) {
        error = "--boot " + parsed.boot + ": no drive of the --map table";
        return false;
    }
    return true;
}

}  // namespace

bool ParseInitArguments(const std::vector<std::string>& arguments, InitArguments& parsed,
                        std::string& error) {
    // The loop header does not advance the index; each branch that accepts an argument moves it by
    // one or two. Repeated maps add up, while a repeated --boot or --drives replaces the earlier
    // value.
    for (std::size_t index = 0; index < arguments.size();) {
        if (arguments[index] == "--nested") {
            parsed.nested = true;
            ++index;
        } else if (auto map = OptionValue(arguments, index, "--map")) {
            parsed.maps.push_back(*map);
        } else if (auto boot = OptionValue(arguments, index, "--boot")) {
            parsed.boot = *boot;
        } else if (auto drives = OptionValue(arguments, index, "--drives")) {
            parsed.drives = *drives;
        } else {
            error =
                "init takes only --drives C,D,..., --map C=FOLDER[,FILESYSTEM], --boot C and "
                "--nested; not \"" +
                arguments[index] + "\"";
            return false;
        }
    }
    return true;
}

int BootInitMachine(const std::vector<std::string>& arguments, std::string& error) {
    InitArguments parsed;
    if (!ParseInitArguments(arguments, parsed, error)) {
        return UsageError(error, error);
    }
    if (parsed.maps.empty()) {
        // Both options only qualify a table given by maps, so alone they are refused rather than
        // ignored. --drives is accepted without maps.
        if (!parsed.boot.empty() || parsed.nested) {
            return UsageError(error, "--boot and --nested go with --map");
        }
        return BootProgramMachine(&error) ? 0 : kFailed;
    }
    MachineConfig machine;
    for (const std::string& map : parsed.maps) {
        std::optional<DriveMapping> drive = ParseDriveMap(map, &error);
        if (!drive) {
            return UsageError(error, "--map " + error);
        }
        const char letter = drive->letter;
        // Compared before the drive is added, so a second map for a letter ends the command
        // instead of replacing the first.
        if (std::any_of(machine.drives.begin(), machine.drives.end(),
                        [letter](const DriveMapping& d) { return d.letter == letter; })) {
            return UsageError(error, "--map: drive " + std::string(1, letter) + ": is given twice");
        }
        machine.drives.push_back(std::move(*drive));
    }
    // Must come before the boot drive is chosen, whose fallback takes the front entry as the
    // lowest letter.
    std::sort(machine.drives.begin(), machine.drives.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    if (!parsed.nested && !DriveFoldersApart(machine.drives, &error)) {
        return UsageError(error, "--map: " + error + "; give --nested to keep it all the same");
    }
    if (!ChooseBootDrive(parsed, machine, error)) {
        return UsageError(error, error);
    }
    return BootMachine(std::move(machine), &error) ? 0 : kFailed;
}
