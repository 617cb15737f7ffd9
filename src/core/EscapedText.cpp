/*
 * Makes text printable and translates names between their host form and the form used in paths. A
 * backslash within a host name would read as a path separator, so PathSpelling writes it as the
 * escape byte 0x10 and "5C", and HostSpelling turns that back. The printing functions know these
 * escapes as well and show each as one character.
 */
#include "core/EscapedText.h"

namespace {

constexpr char kNameEscape = '\x10';

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The lead byte 0xC2 followed by 0x80 to 0x9F encodes a C1 control character in UTF-8.
bool StartsC1Control(std::string_view text, std::size_t at) {
    // The second byte is looked at only when there is one. 0xC2 0x85 is a control character, while
    // 0xC2 0xA0 lies above the range and is kept.
    return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    // High half first: 0x1B becomes \x1B.
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// The two digits after a path's escape byte at `at`, when they make an escape: "5C" (also "5c":
// paths may be recorded in lower case) or "10".
std::string_view NameEscapeDigits(std::string_view text, std::size_t at) {
    // `at` must be a valid index; at the last byte substr still gets a legal start and gives an
    // empty text, which is no escape.
    const std::string_view digits = text.substr(at + 1, 2);
    const bool escape = digits == "5C" || digits == "5c" || digits == "10";
    return text[at] == kNameEscape && escape ? digits : std::string_view();
}

std::string Escape(std::string_view text, bool keepLineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Tested before IsControl, since 0x10 is a control character itself: 0x10 "5C" must print
        // as \x5C, not as \x10 followed by 5C. A lone 0x10 falls through to the next branch.
        if (const std::string_view digits = NameEscapeDigits(text, i); !digits.empty()) {
            out.append(digits == "10" ? "\\x10" : "\\x5C");
            i += digits.size();
        } else if (IsControl(byte) && !(keepLineBreaks && byte == '\n')) {
            AppendEscaped(out, byte);
        } else if (StartsC1Control(text, i)) {
            AppendEscaped(out, byte);
            // The second byte is consumed here, so the pair is written as two escapes and not
            // examined again.
            AppendEscaped(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    return Escape(text, false);
}

std::string EscapeControlsKeepingLineBreaks(std::string_view text) {
    return Escape(text, true);
}

// The result views either hostName or `spelling`, so both must outlive it, and `spelling` must not
// be the storage behind hostName because it is cleared first.
std::string_view PathSpelling(std::string_view hostName, std::string& spelling) {
    if (hostName.find_first_of("\\\x10") == std::string_view::npos)
        return hostName;
    spelling.clear();
    for (std::size_t i = 0; i < hostName.size(); ++i) {
        if (hostName[i] == '\\') {
            spelling.append(1, kNameEscape).append("5C");
        } else if (!NameEscapeDigits(hostName, i).empty()) {
            // A 0x10 is escaped only where the two characters after it would make it look like an
            // escape. A host name of 0x10 "5C" becomes 0x10 "10" "5C", which HostSpelling reads
            // back as 0x10 "5C" and not as a backslash.
            spelling.append(1, kNameEscape).append("10");
        } else {
            spelling += hostName[i];
        }
    }
    return spelling;
}

std::string_view HostSpelling(std::string_view component, std::string& hostName) {
    if (component.find(kNameEscape) == std::string_view::npos)
        return component;
    hostName.clear();
    for (std::size_t i = 0; i < component.size(); ++i) {
        const std::string_view digits = NameEscapeDigits(component, i);
        // No digits means an ordinary byte, "10" the escape byte itself, and "5C" or "5c" a
        // backslash. The index then moves on by 0 or 2 besides the loop's own step.
        hostName += digits.empty() ? component[i] : digits == "10" ? kNameEscape : '\\';
        i += digits.size();
    }
    return hostName;
}
