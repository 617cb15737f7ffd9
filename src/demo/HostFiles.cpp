/*
 * Moves bytes between memory and host files without any text conversion, and packs profile values
 * into the byte layout a program would store. The value builders touch no file; their results
 * reach the disk when WriteProfileValues edits them into a profile and flushes it. Both writers
 * create the parent folders first, so callers need no order between folders and files.
 */
#include "demo/HostFiles.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/prf/ProfileStore.h"

namespace {

// The error is dropped because a folder that could not be made shows up when the caller opens its
// file.
void MakeParentFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
}

}  // namespace

bool WriteHostFile(const std::string& path, std::string_view content) {
    MakeParentFolders(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing before the check pushes out buffered bytes, so a full disk is noticed too. A failed
    // open leaves the stream failed until here.
    out.close();
    return !out.fail();
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

DemoValue TextValue(std::string application, std::string key, std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\0');
    return {std::move(application), std::move(key), std::move(bytes)};
}

DemoValue NumberValue(std::string application, std::string key, std::uint32_t number) {
    std::string bytes;
    // Lowest byte first, whatever the host's byte order: 200 becomes C8 00 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((number >> shift) & 0xFF));
    }
    return {std::move(application), std::move(key), std::move(bytes)};
}

DemoValue ShortValue(std::string application, std::string key, std::uint16_t number) {
    // 640 is 0x0280 and is stored as 80 02.
    std::string bytes{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)};
    return {std::move(application), std::move(key), std::move(bytes)};
}

bool WriteProfileValues(const std::string& path, const std::vector<DemoValue>& values) {
    MakeParentFolders(path);
    const auto profile = prf::SharedProfile::Open(path, prf::MissingFile::Create);
    if (!profile) {
        return false;
    }
    for (const DemoValue& value : values) {
        prf::Bytes bytes(value.bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::byte>(value.bytes[i]);
        }
        if (!profile->Edit({value.application, value.key, std::move(bytes)})) {
            return false;
        }
    }
    return profile->Flush();
}
