#include "platform/prf/ProfileDump.h"

namespace prf {

bool IsTextValue(const Bytes& value) {
    if (value.empty() || value.back() != std::byte{0}) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < value.size(); ++i) {
        const auto byte = std::to_integer<unsigned>(value[i]);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

void WriteDumpValue(std::ostream& out, const Bytes& value) {
    if (IsTextValue(value)) {
        out << '"';
        out.write(reinterpret_cast<const char*>(value.data()),
                  static_cast<std::streamsize>(value.size() - 1));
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

void DumpProfile(std::ostream& out, const ProfileContents& contents) {
    for (const auto& application : contents.applications) {
        out << '[' << application.name << "]\n";
        for (const auto& key : application.keys) {
            out << "  " << key.name << " = ";
            WriteDumpValue(out, key.value);
            out << '\n';
        }
    }
}

}  // namespace prf
