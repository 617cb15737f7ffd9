/*
 * Turns a CliPlace into one shell command, runs it to its end and hands back the exit status with
 * both output streams. QuorinCliCommand settles the folder and the environment; RunQuorinCli adds
 * the redirections, waits, and reads the two files back. Those files have fixed names in the
 * fixture's root, so runs on the same machine must not overlap.
 */
#include "CliRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

std::string ReadFile(const std::string& hostPath) {
    std::ifstream file(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

std::string CliDataHome(const FixtureMachine& machine) {
    return machine.root() + "/data-home";
}

std::string QuorinCliCommand(const FixtureMachine& machine, const std::string& arguments,
                             const CliPlace& place) {
    const std::string folder = place.folder.empty() ? machine.cwd() : place.folder;
    const std::string drives =
        place.drives.empty() ? "C:=" + machine.DriveFolder('C') : place.drives;
    // env takes its -u options before the first assignment.
    std::string unset;
    std::string variables;
    // A variable is either assigned or removed with -u, so a value from the environment of the
    // test run never reaches quorin-cli.
    if (place.driveVariable) {
        variables += "OS2_DRIVES='" + drives + "' ";
    } else {
        unset += "-u OS2_DRIVES ";
    }
    if (place.bootDrive != '\0') {
        variables += "OS2_BOOTDRIVE=" + std::string(1, place.bootDrive) + " ";
    } else {
        unset += "-u OS2_BOOTDRIVE ";
    }
    // Paths stand in single quotes, so spaces, commas and semicolons survive the shell; they must
    // not contain a single quote themselves. `arguments` is left unquoted on purpose to be split
    // into words, so a caller quotes any word with a space in it.
    return "cd '" + folder + "' && env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY " + unset +
           "XDG_DATA_HOME='" + CliDataHome(machine) + "' " + variables + "'" + QUORIN_CLI + "' " +
           arguments;
}

CliRun RunQuorinCli(const FixtureMachine& machine, const std::string& arguments,
                    const CliPlace& place) {
    const std::string out = machine.root() + "/out.txt";
    const std::string err = machine.root() + "/err.txt";
    const std::string command =
        QuorinCliCommand(machine, arguments, place) + " >'" + out + "' 2>'" + err + "' </dev/null";
    CliRun run;
    const int status = std::system(command.c_str());
    // An exit code can be read from the wait status only after a normal exit. Otherwise the result
    // is -1, which no exit code (0 to 255) can equal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

std::map<std::string, std::set<std::string>> Sections(const std::string& out) {
    std::map<std::string, std::set<std::string>> sections;
    std::istringstream lines(out);
    std::string line;
    std::string heading;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            heading = line.substr(1, line.size() - 2);
            // The bare subscript creates the entry, so a heading without lines still appears, with
            // an empty set. Lines before the first heading go under the empty key, and repeated
            // lines in a section count once.
            sections[heading];
        } else {
            sections[heading].insert(line);
        }
    }
    return sections;
}
