// Small host-side writers for the demo machine and the sample installer: plain files and
// profile entries at host paths. Each returns false when the host refuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

bool WriteHostFile(const std::string& path, std::string_view content);
// The file's bytes; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);

// A profile value, as a program stores it.
struct DemoValue {
    std::string application;
    std::string key;
    std::string bytes;  // stored as given; a text value carries its own zero
};

// Text stored with its terminating zero, as PrfWriteProfileString does.
DemoValue TextValue(std::string application, std::string key, std::string_view text);
// A 32-bit little-endian number.
DemoValue NumberValue(std::string application, std::string key, std::uint32_t number);
// A 16-bit little-endian number.
DemoValue ShortValue(std::string application, std::string key, std::uint16_t number);

// Stores the values in the profile at `path` (created when missing) and writes it once.
bool WriteProfileValues(const std::string& path, const std::vector<DemoValue>& values);
