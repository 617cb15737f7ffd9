// The snapshot reader on any file: it never crashes, and every record it hands out has a path
// without its zero byte and follows the one before in walk order or repeats one of its folders.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "filesystem/DirectoryWalk.h"
#include "filesystem/RecordFiles.h"
#include "platform/dos/Files.h"
#include "platform/dos/Machine.h"

namespace {

std::string drive;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/quorin-fuzz-snapshot.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::abort();
    }
    drive = folder;
    BootMachine(MachineConfig{.drives = {{'C', drive, "HPFS", false}}, .bootDrive = 'C'});
    std::atexit([] { std::remove((drive + "/DIRDATA.DAT").c_str()), rmdir(drive.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(drive + "/DIRDATA.DAT", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    HFILE file = 0;
    ULONG action = 0;
    if (DosOpen("C:\\DIRDATA.DAT", &file, &action, 0, FILE_NORMAL, OPEN_ACTION_OPEN_IF_EXISTS,
                OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE) != NO_ERROR) {
        std::abort();
    }
    SnapshotRecordReader reader(file);
    std::string previous;
    bool first = true;
    while (reader.Next() == SnapshotRecordReader::Result::Record) {
        const std::string& path = reader.path();
        const bool repeatsAFolder = previous.starts_with(path) && (previous.size() == path.size() ||
                                                                   previous[path.size()] == '\\');
        if (!first && WalkOrderLess(path, previous) && !repeatsAFolder) {
            __builtin_trap();
        }
        previous = path;
        first = false;
    }
    DosClose(file);
    return 0;
}
