// What the demo machine holds: a CONFIG.SYS of the statements a real installation has, the
// folders of \OS2 with a few hundred files, profiles with the applications of a used desktop
// (text and binary values, names in code page 850), programs on D: and the settings file.
#pragma once

#include <string>
#include <vector>

#include "demo/HostFiles.h"

// A file below a drive's folder: `path` uses '/' and the spelling on disk.
struct DemoFile {
    std::string path;
    std::string content;
};

std::string DemoConfigSys();
std::vector<DemoFile> DemoDriveCFiles();
std::vector<DemoFile> DemoDriveDFiles();
std::vector<DemoValue> DemoUserProfile();
std::vector<DemoValue> DemoSystemProfile();
// QUORIN.INI: program directory c:\quorin, snapshot format 10, options with drives C: and D:.
std::vector<DemoValue> DemoSettings();
