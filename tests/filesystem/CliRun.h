// quorin-cli as a user runs it: a separate process started in a folder of its own, on the machine
// that OS2_DRIVES describes, with no display.
#pragma once

#include <map>
#include <set>
#include <string>

#include "FixtureMachine.h"

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct CliPlace {
    std::string folder;    // host folder it is started in; empty: the fixture's current directory
    std::string drives;    // OS2_DRIVES; empty: drive C: of the fixture alone
    char bootDrive = 'C';  // OS2_BOOTDRIVE; '\0': not set
    bool driveVariable = true;  // false: OS2_DRIVES is not set (the stored table or the demo)
};

// Runs quorin-cli with `arguments` (shell words) on the fixture machine. XDG_DATA_HOME points
// into the fixture's temp dir, so that no demo machine of the user is ever touched.
CliRun RunQuorinCli(const FixtureMachine& machine, const std::string& arguments,
                    const CliPlace& place = {});

// The shell command that RunQuorinCli runs, without its redirections: for a test that starts it
// in the background.
std::string QuorinCliCommand(const FixtureMachine& machine, const std::string& arguments,
                             const CliPlace& place = {});

// The fixture's XDG_DATA_HOME.
std::string CliDataHome(const FixtureMachine& machine);

// The lines of quorin-cli's output under each "[heading]".
std::map<std::string, std::set<std::string>> Sections(const std::string& out);
