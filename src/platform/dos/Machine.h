// The emulated machine: drive letters mapped to host folders, the boot drive, and the OS/2
// environment read from the SET lines of the boot drive's CONFIG.SYS when the machine boots.
// A program boots once from the process environment; a test boots its own fixture machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Types.h"

struct DriveMapping {
    char letter = 'C';          // upper case
    std::string hostDirectory;  // absolute host folder holding the drive's root
    std::string fileSystem = "HPFS";
    bool remote = false;  // a network drive: DosQueryFSAttach reports FSAT_REMOTEDRV
};

struct MachineConfig {
    std::vector<DriveMapping> drives;
    char bootDrive = 'C';
};

// Parses a drive table "X:=HOSTDIR[,FSNAME[,remote]];..." (the OS2_DRIVES syntax): HOSTDIR is
// absolute, FSNAME is taken in upper case, empty entries are skipped, the drives come sorted by
// letter. On a syntax error (also a letter given twice, or no drive at all) returns nothing and,
// when `error` is given, says why.
std::optional<std::vector<DriveMapping>> ParseDriveTable(std::string_view table,
                                                         std::string* error = nullptr);

// Boots the machine from OS2_DRIVES and OS2_BOOTDRIVE (defaults: C: =
// $XDG_DATA_HOME/quorin/drive_c, boot drive C); nothing is created. Returns false and says why in
// `error` when the table is malformed, the boot drive is not in it or its CONFIG.SYS too large.
bool BootMachineFromEnvironment(std::string* error = nullptr);

// Boots a drive table kept elsewhere (QUORIN.DRV) as BootMachine does, once OS2_BOOTDRIVE, when
// set, has chosen its boot drive; false, saying why, when the boot drive is not in the table.
bool BootMachineWithBootVariable(MachineConfig config, std::string* error = nullptr);

// Boots the given machine: installs its drive table and reads the OS/2 environment from the SET
// lines of the boot drive's CONFIG.SYS (CR LF or LF line ends; a Ctrl-Z ends the file; a later SET
// of a name replaces an earlier one; no CONFIG.SYS, no variables). Replaces any machine booted
// before (tests boot one per fixture); calls running on other threads finish on the old one.
// A CONFIG.SYS larger than 16 MiB is not read: the boot fails, the machine booted before stays,
// and `error` says why.
bool BootMachine(MachineConfig config, std::string* error = nullptr);

// The drive table in force (for listing drives; the Dos* calls answer from it).
MachineConfig CurrentMachine();

// DosQuerySysInfo: only QSV_BOOT_DRIVE is served; it writes one ULONG (1 = A:).
constexpr ULONG QSV_BOOT_DRIVE = 5;
APIRET DosQuerySysInfo(ULONG first, ULONG last, void* buffer, ULONG bufferSize);

// DosScanEnv: the value of a variable of the OS/2 environment (the CONFIG.SYS SET lines, names
// compared ignoring case). ERROR_ENVVAR_NOT_FOUND when it is not set.
constexpr APIRET ERROR_ENVVAR_NOT_FOUND = 203;
APIRET DosScanEnv(std::string_view name, std::string& value);

// DosQueryFSAttach with FSAIL_QUERYNAME: which file system is attached to a drive ("C:").
constexpr ULONG FSAIL_QUERYNAME = 1;
constexpr USHORT FSAT_LOCALDRV = 3;
constexpr USHORT FSAT_REMOTEDRV = 4;
struct FSQBUFFER2 {
    USHORT iType = 0;       // FSAT_LOCALDRV or FSAT_REMOTEDRV
    std::string szName;     // device name, "C:"
    std::string szFSDName;  // file-system driver name, "HPFS", "FAT", "CDFS", "LAN" ...
};
APIRET DosQueryFSAttach(std::string_view device, ULONG ordinal, ULONG level, FSQBUFFER2& buffer);

// DosError: switches the hard-error pop-ups. There are none here, so nothing changes; flags other
// than the two below give ERROR_INVALID_PARAMETER.
constexpr ULONG FERR_DISABLEHARDERR = 0;
constexpr ULONG FERR_ENABLEHARDERR = 1;
APIRET DosError(ULONG flags);
