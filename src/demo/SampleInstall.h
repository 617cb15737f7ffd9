// A sample installer for the demo machine: puts the fictitious program "Sternwarte 2.1" on it as
// a real installer would, so that Quorin has an installation to find and take back.
#pragma once

#include <string>
#include <vector>

struct SampleInstallResult {
    bool installed = false;
    std::string error;                 // why nothing or not everything was installed
    std::vector<std::string> changes;  // what was done, one line each, for the user
};

// Installs into the demo machine in `root`: a folder tree D:\STERNW with a few hundred files and
// a read-only licence, a file in C:\OS2\DLL, SET and DEVICE= lines and a longer LIBPATH in
// CONFIG.SYS, two applications in OS2.INI, and one file of the machine removed. Refuses a folder
// that holds no demo machine, and a machine on which the program is installed already.
SampleInstallResult InstallSampleProgram(const std::string& root);
