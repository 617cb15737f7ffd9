/*
 * Boots a machine on a fresh temp folder and, for each input, overwrites the same file there and
 * opens it through the machine's drive C:.
 */
#include "FuzzDrive.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/dos/Machine.h"

namespace {

constexpr const char* kInputName = "INPUT.DAT";

}  // namespace

FuzzDrive::FuzzDrive() {
    char folder[] = "/tmp/quorin-fuzz.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::abort();
    }
    folder_ = folder;
    if (!BootMachine(MachineConfig{.drives = {{'C', folder_, "HPFS", false}}, .bootDrive = 'C'})) {
        std::abort();
    }
}

FuzzDrive::~FuzzDrive() {
    // The file goes first, since rmdir takes only an empty folder.
    std::remove((folder_ + "/" + kInputName).c_str());
    rmdir(folder_.c_str());
}

void FuzzDrive::Open(const std::uint8_t* data, std::size_t size, FileHandle& file) const {
    std::ofstream out(folder_ + "/" + kInputName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closed before the check, so a write that fails at the last flush is noticed too.
    out.close();
    if (!out || !file.Open(std::string("C:\\") + kInputName, OPEN_ACTION_OPEN_IF_EXISTS,
                           OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE)) {
        std::abort();
    }
}
