/*
 * Prints a profile by walking its applications and keys in order, with IsTextValue deciding
 * whether WriteDumpValue shows a value as quoted text or as hex. Names and quoted text pass
 * through the optional filter, while hex digits go straight to the stream.
 */
#include "platform/prf/ProfileDump.h"

namespace prf {

namespace {

void WriteText(std::ostream& out, std::string_view text, DumpFilter filter) {
    if (filter != nullptr) {
        out << filter(text);
    } else {
        out << text;
    }
}

}  // namespace

bool IsTextValue(const Bytes& value) {
    if (value.empty() || value.back() != std::byte{0}) {
        return false;
    }
    // The loop stops before the closing zero. An earlier zero is below 0x20, so 41 00 42 00 is
    // shown as hex, while a single zero byte passes and prints as "".
    for (std::size_t i = 0; i + 1 < value.size(); ++i) {
        const auto byte = std::to_integer<unsigned>(value[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

void WriteDumpValue(std::ostream& out, const Bytes& value, DumpFilter filter) {
    if (IsTextValue(value)) {
        out << '"';
        // IsTextValue has ruled out an empty value, so size() - 1 cannot wrap.
        WriteText(out,
                  std::string_view(reinterpret_cast<const char*>(value.data()), value.size() - 1),
                  filter);
        out << '"';
        return;
    }
    constexpr char kDigits[] = "0123456789abcdef";
    out << "hex:";
    for (const std::byte byte : value) {
        const auto bits = std::to_integer<unsigned>(byte);
        out << ' ' << kDigits[bits >> 4] << kDigits[bits & 0xF];
    }
}

void DumpProfile(std::ostream& out, const ProfileContents& contents, DumpFilter filter) {
    for (const auto& application : contents.applications) {
        out << '[';
        WriteText(out, application.name, filter);
        out << "]\n";
        for (const auto& key : application.keys) {
            out << "  ";
            WriteText(out, key.name, filter);
            out << " = ";
            WriteDumpValue(out, key.value, filter);
            out << '\n';
        }
    }
}

}  // namespace prf
