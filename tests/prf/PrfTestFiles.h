// Helpers of the profile tests: a unique temporary folder, whole-file reads and writes, and a
// builder that lays out an INI file byte by byte at offsets of the test's choosing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/prf/ProfileContents.h"

namespace prftest {

using prf::Bytes;

Bytes ToBytes(std::string_view text);
// The text and its zero byte, as a string value is stored.
Bytes Text(std::string_view text);

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes);

std::uint32_t Get32(const Bytes& file, std::size_t at);
void Put16(Bytes& file, std::size_t at, std::uint32_t value);
void Put32(Bytes& file, std::size_t at, std::uint32_t value);

// A folder of its own for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Lays out an INI file: chunks are appended after the 20-byte header in the order the test adds
// them, nodes are filled in by the test; Finish writes the header.
class RawIni {
  public:
    RawIni() : file_(20) {}
    std::uint32_t Add(std::span<const std::byte> bytes);
    std::uint32_t AddNode(std::size_t size) { return Add(Bytes(size)); }
    // Fills an application node: next, first key, name length (twice) and name offset.
    void Application(std::uint32_t node, std::uint32_t next, std::uint32_t firstKey,
                     std::uint32_t nameLength, std::uint32_t name);
    // Fills a key node: next, name length (twice), name, value length (twice), value.
    void Key(std::uint32_t node, std::uint32_t next, std::uint32_t nameLength, std::uint32_t name,
             std::uint32_t valueLength, std::uint32_t value);
    Bytes& Raw() { return file_; }
    Bytes Finish(std::uint32_t firstApplication);

  private:
    Bytes file_;
};

}  // namespace prftest
