#include "platform/dos/ClosingFile.h"

std::string ReadToEnd(HFILE file) {
    std::string data;
    std::string block(64 * 1024, '\0');
    ULONG actual = 0;
    while (DosRead(file, block.data(), static_cast<ULONG>(block.size()), &actual) == NO_ERROR &&
           actual > 0) {
        data.append(block, 0, actual);
    }
    return data;
}
