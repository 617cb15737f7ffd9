// Making a missing profile file: it appears under its name whole, and only while nothing else has
// that name. A missing file cannot be locked (detail/HostFileLock.h); so writers creating one file
// at the same time take turns without a lock file: the one that comes second finds the name taken,
// and writes again under the first one's file lock.
#pragma once

#include <span>
#include <string>

#include "platform/prf/HostFile.h"

namespace prf {

enum class Creation { Created, NameTaken, Failed };

struct CreatedFile {
    Creation result = Creation::Failed;
    FileIdentity identity;  // of the new file, when created
};

// Writes the bytes to an unnamed file in the folder, flushes it and links it to the name, which
// fails when the name is taken; then flushes the folder. On a file system without unnamed files
// the file is written as any replacement is (WriteHostFileAtomically): there, of two writers
// creating one file in the same instant, the later one replaces the first one's file.
CreatedFile CreateHostFile(const std::string& path, std::span<const std::byte> bytes);

// Whether the folder of `path` exists and takes a new file from this process. Nothing is made.
bool FolderTakesNewFile(const std::string& path);

}  // namespace prf
