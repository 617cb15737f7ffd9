// The reader of DIFFDATA.DAT on any bytes: it never crashes, and each line it gives has one of the
// two prefixes and a path without a zero byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ChangeRecords.h"
#include "core/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : ChangeLines(bytes)) {
        const bool prefixed =
            line.starts_with(kNewEntryPrefix) || line.starts_with(kRemovedEntryPrefix);
        if (!prefixed || line.find('\0') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
