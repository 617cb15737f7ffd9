// The two readers of DIFFDATA.DAT on any bytes: the list of the file-changes page and the
// record reader of the command-line program. Neither crashes, and each record the record reader
// accepts is the line the list shows at the same place, so the user sees what a delete acts on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzDrive.h"
#include "core/ChangeRecords.h"
#include "core/Notifications.h"
#include "filesystem/RecordFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDrive drive;
    const std::vector<std::string> lines =
        ChangeLines(std::string_view(reinterpret_cast<const char*>(data), size));

    FileHandle file;
    drive.Open(data, size, file);
    SnapshotRecordReader reader(file.get());
    std::size_t index = 0;
    while (reader.NextChange() == SnapshotRecordReader::Result::Record) {
        // The list shows a path up to its first zero byte.
        const std::string& path = reader.path();
        const std::string expected =
            std::string(ChangeLinePrefix(reader.kind())) + path.substr(0, path.find('\0'));
        if (index >= lines.size() || lines[index] != expected) {
            __builtin_trap();
        }
        ++index;
    }
    return 0;
}
