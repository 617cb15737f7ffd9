// A throw-away machine for the targets whose reader takes an open file: drive C: is a fresh temp
// folder, and each input becomes a file there, opened with DosOpen as the programs open their
// work files. The folder is removed when the process ends normally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos/FileHandle.h"

class FuzzDrive {
  public:
    FuzzDrive();
    FuzzDrive(const FuzzDrive&) = delete;
    FuzzDrive& operator=(const FuzzDrive&) = delete;
    ~FuzzDrive();

    // Writes the bytes to C:\INPUT.DAT and opens it for reading; aborts when either fails, which
    // is a fault of the harness, not of the reader.
    void Open(const std::uint8_t* data, std::size_t size, FileHandle& file) const;

  private:
    std::string folder_;
};
