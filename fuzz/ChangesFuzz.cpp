// The reader of DIFFDATA.DAT on any bytes. It never crashes, and what it accepts is exactly the
// bytes it read: written back, the records give the data up to where the reader stopped, the
// whole data when it says the file is complete. No path it gives holds a zero byte, which would
// cut it short to a folder above the entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ChangeRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ChangeRecordList list = ReadChangeRecords(bytes);
    std::string written;
    for (const ChangeRecord& record : list.records) {
        if (record.path.find('\0') != std::string_view::npos) {
            __builtin_trap();
        }
        const auto length = static_cast<std::uint32_t>(record.path.size() + 1);
        written += record.kind;
        for (int i = 0; i < 4; ++i) {
            written += static_cast<char>((length >> (8 * i)) & 0xFF);
        }
        written.append(record.path).append(1, '\0');
    }
    if (bytes.substr(0, written.size()) != written || list.complete != (written.size() == size)) {
        __builtin_trap();
    }
    return 0;
}
