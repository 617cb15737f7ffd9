// Reads the entries of an open host folder in large blocks, without a per-entry allocation.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace dos {

class DirectoryReader {
  public:
    // The block is left uninitialized: the kernel fills what is read.
    explicit DirectoryReader(int folderFd)
        : fd_(folderFd), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

    // The next entry, "." and ".." skipped: its name (zero-terminated behind the view, valid
    // until the next call) and its DT_* entry type. False at the end or when the folder cannot
    // be read (then failed() tells).
    bool Next(std::string_view& name, unsigned char& type);
    bool failed() const { return failed_; }

  private:
    static constexpr std::size_t kBlockSize = 1 << 16;
    int fd_;
    std::unique_ptr<char[]> block_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
};

}  // namespace dos
