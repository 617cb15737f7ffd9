// Small helpers for building host trees on a fixture machine and for provoking write errors.
#pragma once

#include <sys/resource.h>

#include <string>
#include <string_view>
#include <vector>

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

// A folder that exists but that no host path can name: it lies below a chain of folders under
// `os2Parent` (given in lower case) whose host path ends just short of the host's path limit, so
// a walk lists the folder `name` but cannot read it, whoever runs the test (root included). The
// destructor removes the chain, which no path-based removal can.
class FolderBeyondPathLimit {
  public:
    FolderBeyondPathLimit(const FixtureMachine& machine, std::string_view os2Parent,
                          std::string_view name);
    ~FolderBeyondPathLimit();
    FolderBeyondPathLimit(const FolderBeyondPathLimit&) = delete;
    FolderBeyondPathLimit& operator=(const FolderBeyondPathLimit&) = delete;

    // The folder's path as a walk gives it.
    const std::string& walkedPath() const { return walkedPath_; }

  private:
    std::string parentHost_;
    std::vector<std::string> chain_;  // the folders above it, below os2Parent
    std::string name_;
    std::string walkedPath_;
};
