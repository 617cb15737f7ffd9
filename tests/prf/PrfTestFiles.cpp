/*
 * Helpers for the profile tests: bytes from text, whole files read and written, little-endian
 * numbers at chosen offsets, temporary folders, and profiles built piece by piece. With RawIni a
 * test first adds the pieces and keeps their offsets, then fills in the nodes that refer to them,
 * and calls Finish last.
 */
#include "PrfTestFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace prftest {

Bytes ToBytes(std::string_view text) {
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return Bytes(first, first + text.size());
}

Bytes Text(std::string_view text) {
    Bytes bytes = ToBytes(text);
    bytes.push_back(std::byte{0});
    return bytes;
}

// A file that cannot be opened reads as empty.
Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ToBytes(text);
}

void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Starts with the highest byte, at + 3, and works down; at() throws when the file is too short.
std::uint32_t Get32(const Bytes& file, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value =
            value << 8 | std::to_integer<std::uint32_t>(file.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

void Put16(Bytes& file, std::size_t at, std::uint32_t value) {
    file.at(at) = static_cast<std::byte>(value & 0xFF);
    file.at(at + 1) = static_cast<std::byte>(value >> 8 & 0xFF);
}

// 0xDEADBEEF is stored as EF BE AD DE.
void Put32(Bytes& file, std::size_t at, std::uint32_t value) {
    Put16(file, at, value & 0xFFFF);
    Put16(file, at + 2, value >> 16);
}

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() /
                ("quorin-prf-" + std::to_string(random()) + "-" + std::to_string(counter++));
        // False means that the folder already exists, so another name is tried.
        if (std::filesystem::create_directory(path_)) {
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::uint32_t RawIni::Add(std::span<const std::byte> bytes) {
    const auto at = static_cast<std::uint32_t>(file_.size());
    file_.insert(file_.end(), bytes.begin(), bytes.end());
    return at;
}

// The node takes 20 bytes, of which 8 to 11 are left alone. The name length is stored twice.
void RawIni::Application(std::uint32_t node, std::uint32_t next, std::uint32_t firstKey,
                         std::uint32_t nameLength, std::uint32_t name) {
    Put32(file_, node, next);
    Put32(file_, node + 4, firstKey);
    Put16(file_, node + 12, nameLength);
    Put16(file_, node + 14, nameLength);
    Put32(file_, node + 16, name);
}

// The node takes 24 bytes, of which 4 to 7 are left alone.
void RawIni::Key(std::uint32_t node, std::uint32_t next, std::uint32_t nameLength,
                 std::uint32_t name, std::uint32_t valueLength, std::uint32_t value) {
    Put32(file_, node, next);
    Put16(file_, node + 8, nameLength);
    Put16(file_, node + 10, nameLength);
    Put32(file_, node + 12, name);
    Put16(file_, node + 16, valueLength);
    Put16(file_, node + 18, valueLength);
    Put32(file_, node + 20, value);
}

// Anything added afterwards would not be counted in the size that the header records here.
Bytes RawIni::Finish(std::uint32_t firstApplication) {
    Put32(file_, 0, 0xFFFFFFFF);
    Put32(file_, 4, firstApplication);
    Put32(file_, 8, static_cast<std::uint32_t>(file_.size()));
    return file_;
}

}  // namespace prftest
