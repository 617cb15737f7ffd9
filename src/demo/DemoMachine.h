// The demo machine: a lived-in OS/2 machine under $XDG_DATA_HOME/quorin (~/.local/share/quorin)
// for trying Quorin without a drive table of one's own. Drive C: (HPFS) holds CONFIG.SYS, \OS2
// with its profiles and the program directory C:\QUORIN; D: (FAT) holds programs; E: is a CD
// drive without a medium. It is made once, on first use, and never overwritten.
#pragma once

#include <string>

#include "platform/dos/Machine.h"

// The folder that holds the demo machine's drives.
std::string DemoMachineRoot();

// The demo machine's drive table for a root folder: C: drive_c (HPFS), D: drive_d (FAT),
// E: drive_e (CDFS, never created: a drive without a medium); boot drive C.
MachineConfig DemoMachineConfig(const std::string& root);

// The host folder of the program directory C:\QUORIN.
std::string DemoProgramDirectory(const std::string& root);

// True when `root` holds a demo machine made by MakeDemoMachine.
bool IsDemoMachine(const std::string& root);

// Makes the demo machine in `root` unless one is there; puts the help file `helpFile` (a host
// path; skipped when empty or missing) into its program directory whenever it differs. False,
// with the reason in `error`, when the machine cannot be made.
bool MakeDemoMachine(const std::string& root, const std::string& helpFile, std::string* error);

// Removes the demo machine in `root` and makes it anew.
bool ResetDemoMachine(const std::string& root, const std::string& helpFile, std::string* error);

// The help file next to the installed or built programs: <prefix>/share/quorin/Quorin.HLP for a
// program in <prefix>/bin; empty when it cannot be told.
std::string InstalledHelpFile();

// Boots the machine a program runs on: the drive table of OS2_DRIVES when that is set (the
// current directory stays); else the one stored in the current directory (QUORIN.DRV, written by
// quorin-cli init --map); else the demo machine, made on first use, with its program
// directory C:\QUORIN as the current directory. False, with the reason in `error`, on failure.
bool BootProgramMachine(std::string* error);
