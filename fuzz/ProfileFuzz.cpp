// The profile reader on any bytes: it never crashes, and what it reads is written back and read
// again unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/prf/IniFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto contents = prf::ParseIni(std::as_bytes(std::span(data, size)));
    if (contents) {
        const auto written = prf::SerializeIni(*contents);
        if (!written || prf::ParseIni(*written) != contents) {
            __builtin_trap();
        }
    }
    return 0;
}
