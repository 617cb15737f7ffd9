// The two readers of CONFIG.SYS lines on any bytes: the comparison's line splitter, whose lines
// are never empty and hold no control character and come out sorted, and the SET-line parser of
// the machine's boot, whose names are never empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/ConfigLines.h"
#include "platform/dos/detail/MachineState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LineList lines = SplitLines(bytes);
    for (const std::string_view line : lines) {
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        });
        if (line.empty() || control) {
            __builtin_trap();
        }
    }
    SortLines(lines);
    if (!std::is_sorted(lines.begin(), lines.end())) {
        __builtin_trap();
    }
    for (const auto& [name, value] : dos::ParseSetLines(bytes)) {
        if (name.empty() || name.find('=') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
