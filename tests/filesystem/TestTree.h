// Small helpers for building host trees on a fixture machine and for provoking write errors.
#pragma once

#include <sys/resource.h>

#include <string_view>

#include "FixtureMachine.h"

// Creates a file (with its folders); a path ending in '\' creates a folder instead.
void MakeEntry(const FixtureMachine& machine, std::string_view os2Path);

// While the object lives, no file of the process can grow beyond `bytes`: writes past it fail as
// on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
};
