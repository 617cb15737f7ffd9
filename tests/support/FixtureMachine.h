// A throw-away OS/2 machine for tests: drive folders in a fresh temp dir, the boot drive's
// CONFIG.SYS with its SET lines, C:\OS2 and the program directory C:\QUORIN, and a host current
// directory of its own (where bare names such as QUORIN.INI and DIFF.INI land). The constructor
// boots the platform on it; the destructor restores the previous current directory and removes
// the temp dir.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Machine.h"

struct FixtureDrive {
    char letter = 'D';
    std::string fileSystem = "HPFS";
    bool remote = false;
    bool hasMedium = true;  // false: the host folder is not created, so the drive has no medium
};

struct FixtureOptions {
    char bootDrive = 'C';  // gets CONFIG.SYS and \OS2; added as HPFS when not listed
    std::vector<FixtureDrive> drives = {};   // drives besides C:
    std::vector<std::string> setLines = {};  // more CONFIG.SYS lines, such as "SET TEMP=C:\TMP"
};

class FixtureMachine {
  public:
    static constexpr std::string_view kProgramDirectory = "C:\\QUORIN";

    explicit FixtureMachine(FixtureOptions options = {});
    ~FixtureMachine();
    FixtureMachine(const FixtureMachine&) = delete;
    FixtureMachine& operator=(const FixtureMachine&) = delete;

    const std::string& root() const { return root_; }  // the temp dir
    const std::string& cwd() const { return cwd_; }    // the host current directory
    std::string DriveFolder(char letter) const;

    // The host path of an OS/2 path, mapped literally: the case as given, '\' as '/', no lookup.
    // "X:\..." lies in drive X:'s folder, "\..." on the boot drive, anything else in cwd().
    std::string HostPath(std::string_view os2Path) const;
    void WriteHostFile(std::string_view os2Path, std::string_view bytes) const;  // makes folders
    std::string ReadHostFile(std::string_view os2Path) const;
    void Mkdir(std::string_view os2Path) const;  // with its parents

    // Boots the platform on this machine again, so that a changed CONFIG.SYS is read.
    void Reboot() const;

  private:
    std::string previousCwd_;
    std::string root_;
    std::string cwd_;
    MachineConfig config_;
};
