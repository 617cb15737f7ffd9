#include "platform/dos/Machine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/HostIo.h"
#include "platform/dos/detail/MachineState.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

namespace {

struct MachineSlot {
    std::mutex mutex;
    std::shared_ptr<const BootedMachine> machine = std::make_shared<const BootedMachine>();
};

MachineSlot& Slot() {
    static MachineSlot slot;
    return slot;
}

void Normalize(MachineConfig& config) {
    config.bootDrive = AsciiUpper(config.bootDrive);
    for (DriveMapping& drive : config.drives) {
        drive.letter = AsciiUpper(drive.letter);
        // The host gives its current directory with links and ".." resolved; a drive folder
        // named through them is resolved the same way, or a program started inside it would
        // find itself on no drive.
        if (const auto real = RealHostPath(drive.hostDirectory)) {
            drive.hostDirectory = *real;
        }
        while (drive.hostDirectory.size() > 1 && drive.hostDirectory.back() == '/') {
            drive.hostDirectory.pop_back();
        }
    }
}

// A CONFIG.SYS is a few kilobytes; one beyond this is no configuration, and reading it whole at
// every start would let it exhaust the memory.
constexpr std::size_t kConfigSysLimit = std::size_t{16} << 20;

// The boot drive's CONFIG.SYS, empty when it cannot be read: the machine then boots with an empty
// environment, as a machine without SET lines would. Nothing when it is larger than the limit.
std::optional<std::string> ReadConfigSys(const BootedMachine& machine) {
    const std::string configSys = std::string(1, machine.config.bootDrive) + ":\\CONFIG.SYS";
    HostLocation location;
    if (ResolveLocation(machine, configSys, location) != NO_ERROR)
        return std::string();
    UniqueFd file;
    if (OpenRegularFile(location.hostPath, 0, file) != NO_ERROR)
        return std::string();
    std::string text;
    char chunk[16384];
    std::size_t got = 0;
    while (ReadFully(file.get(), chunk, sizeof chunk, got) == NO_ERROR && got > 0) {
        if (text.size() + got > kConfigSysLimit)
            return std::nullopt;
        text.append(chunk, got);
    }
    return text;
}

}  // namespace

std::shared_ptr<const BootedMachine> dos::CurrentBootedMachine() {
    MachineSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.machine;
}

const DriveMapping* dos::FindDrive(const MachineConfig& config, char letter) {
    const char upper = AsciiUpper(letter);
    auto it = std::find_if(config.drives.begin(), config.drives.end(),
                           [upper](const DriveMapping& drive) { return drive.letter == upper; });
    return it == config.drives.end() ? nullptr : &*it;
}

bool BootMachine(MachineConfig config, std::string* error) {
    auto machine = std::make_shared<BootedMachine>();
    Normalize(config);
    machine->config = std::move(config);
    const std::optional<std::string> configSys = ReadConfigSys(*machine);
    if (!configSys) {
        if (error != nullptr) {
            *error = std::string(1, machine->config.bootDrive) +
                     ":\\CONFIG.SYS is larger than 16 MiB and is not read";
        }
        return false;
    }
    machine->environment = ParseSetLines(*configSys);
    MachineSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.machine = std::move(machine);
    return true;
}

MachineConfig CurrentMachine() {
    return CurrentBootedMachine()->config;
}

APIRET DosQuerySysInfo(ULONG first, ULONG last, void* buffer, ULONG bufferSize) {
    if (first != QSV_BOOT_DRIVE || last != QSV_BOOT_DRIVE)
        return ERROR_INVALID_PARAMETER;
    if (buffer == nullptr || bufferSize < sizeof(ULONG))
        return ERROR_INVALID_PARAMETER;
    const ULONG driveNumber =
        static_cast<ULONG>(CurrentBootedMachine()->config.bootDrive - 'A' + 1);
    std::memcpy(buffer, &driveNumber, sizeof driveNumber);
    return NO_ERROR;
}

APIRET DosScanEnv(std::string_view name, std::string& value) {
    const auto machine = CurrentBootedMachine();
    for (const auto& [setName, setValue] : machine->environment) {
        if (EqualsIgnoringCase(setName, name)) {
            value = setValue;
            return NO_ERROR;
        }
    }
    return ERROR_ENVVAR_NOT_FOUND;
}

APIRET DosQueryFSAttach(std::string_view device, ULONG /*ordinal*/, ULONG level,
                        FSQBUFFER2& buffer) {
    if (level != FSAIL_QUERYNAME)
        return ERROR_INVALID_PARAMETER;
    if (device.size() != 2 || device[1] != ':')
        return ERROR_INVALID_DRIVE;
    const auto machine = CurrentBootedMachine();
    const DriveMapping* drive = FindDrive(machine->config, device[0]);
    if (drive == nullptr)
        return ERROR_INVALID_DRIVE;
    buffer.iType = drive->remote ? FSAT_REMOTEDRV : FSAT_LOCALDRV;
    buffer.szName = std::string(1, drive->letter) + ":";
    buffer.szFSDName = drive->fileSystem;
    return NO_ERROR;
}

APIRET DosError(ULONG flags) {
    // There are no hard-error pop-ups on this machine, so there is nothing to switch.
    return flags <= FERR_ENABLEHARDERR ? NO_ERROR : ERROR_INVALID_PARAMETER;
}
