#include "platform/dos/detail/Attributes.h"

#include <sys/stat.h>

using namespace dos;

bool dos::IsReadOnlyMode(unsigned mode) {
    return (mode & S_IWUSR) == 0;
}

ULONG dos::AttributesFromMode(unsigned mode, bool mountPoint) {
    ULONG attributes = FILE_NORMAL;
    switch (mode & S_IFMT) {
        case S_IFDIR:
            attributes |= FILE_DIRECTORY;
            if (mountPoint)
                attributes |= FILE_SYSTEM;
            break;
        case S_IFREG:
        case S_IFLNK:
            break;
        default:  // devices, FIFOs, sockets
            attributes |= FILE_SYSTEM;
            break;
    }
    // A link's own permission bits mean nothing; it is deleted as an ordinary file.
    if ((mode & S_IFMT) != S_IFLNK && IsReadOnlyMode(mode))
        attributes |= FILE_READONLY;
    return attributes;
}
