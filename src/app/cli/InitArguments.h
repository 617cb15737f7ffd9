// The arguments of quorin-cli init, and the machine it runs on: the drive table given with --map
// when there is one, else the machine every command boots.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct InitArguments {
    std::vector<std::string> maps;      // each "C=FOLDER[,FILESYSTEM]" of --map, in order
    std::string boot;                   // --boot; empty when not given
    std::optional<std::string> drives;  // --drives
    bool nested = false;                // --nested: drive folders may lie inside one another
};

// Reads "--map X", "--boot X", "--drives X" (each also as "--option=X"; --map repeated) and
// "--nested". False, with the reason in `error`, on anything else.
bool ParseInitArguments(const std::vector<std::string>& arguments, InitArguments& parsed,
                        std::string& error);

// The boot of init (a CliBoot): with --map, the table of the maps, checked against the host, with
// the boot drive of --boot (default C: when mapped, else the first drive); without it, the machine
// of BootProgramMachine.
int BootInitMachine(const std::vector<std::string>& arguments, std::string& error);
