// UTF-8 with a code page 850 fallback, byte by byte.
#include "platform/pm/Text.h"

#include <QList>
#include <QString>
#include <array>

#include "platform/pm/detail/Text.h"

namespace {

// Unicode code points of the bytes 0x80 to 0xFF in code page 850.
constexpr std::array<char16_t, 128> kCp850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

bool IsContinuation(unsigned char byte) {
    // True for 0x80 to 0xBF, the bytes whose top two bits are 10.
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when there is none.
size_t Utf8SequenceLength(std::string_view bytes) {
    // `bytes` must not be empty; the callers test that first.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) {
        // ASCII stands alone, so a byte that gets the result 0 is 0x80 or higher. DisplayText
        // relies on this for its table index.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
        // characters.
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a code under 0x800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // After 0xED a second byte above 0x9F would encode a surrogate, U+D800 to U+DFFF, which
        // UTF-8 does not allow.
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // These limits keep four-byte codes between U+10000 (F0 90 80 80) and U+10FFFF (F4 8F BF
        // BF).
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none; this also guards the reads of
    // bytes[1] and beyond.
    if (bytes.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(bytes[i]))) {
            return 0;
        }
    }
    return length;
}

void AppendUtf8(std::string& out, char16_t code) {
    // There is no one-byte form because the table's codes start at 0xA0. Byte 0x84 maps to U+00E4
    // and becomes C3 A4; byte 0xC4 maps to U+2500 and becomes E2 94 80.
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::string DisplayText(std::string_view bytes) {
    std::string shown;
    // Only a first guess: a converted byte grows to two or three, and the string then enlarges
    // itself.
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = Utf8SequenceLength(bytes);
        if (length > 0) {
            shown.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        } else {
            AppendUtf8(shown, kCp850[static_cast<unsigned char>(bytes[0]) - 0x80]);
            // Only the failing byte is consumed, so a valid sequence that starts right after it is
            // still recognised.
            bytes.remove_prefix(1);
        }
    }
    return shown;
}

namespace pm {

QString ShownText(std::string_view bytes) {
    return QString::fromStdString(DisplayText(bytes));
}

QString MnemonicText(std::string_view bytes) {
    QString text = ShownText(bytes);
    // The order matters: literal ampersands are doubled before the tildes become ampersands, or
    // the mnemonic marks would be doubled too. "~Copy & move" becomes "&Copy && move".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    text.replace(QLatin1Char('~'), QLatin1Char('&'));
    return text;
}

QString WrappedLines(const QString& text, int width) {
    QString wrapped;
    // `width` must be at least 1: it divides here, and the loop below moves forward by it when a
    // line has no usable blank.
    wrapped.reserve(text.size() + text.size() / width);
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            wrapped += QLatin1Char('\n');
        }
        QStringView line = lines[i];
        while (line.size() > width) {
            // With width 10, "hello world again" has its last blank within reach at 5, so "hello "
            // is cut off with its blank, then "world ", and "again" remains. A blank at position 0
            // does not count, since it would make a line of nothing else.
            const qsizetype blank = line.first(width).lastIndexOf(QLatin1Char(' '));
            const qsizetype cut = blank > 0 ? blank + 1 : width;
            wrapped += line.first(cut);
            wrapped += QLatin1Char('\n');
            line = line.sliced(cut);
        }
        wrapped += line;
    }
    return wrapped;
}

bool IsValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

LONG CopyText(std::string_view text, LONG bufferSize, char* buffer) {
    if (buffer == nullptr || bufferSize <= 0) {
        // Nothing is written in this case, not even the closing zero.
        return 0;
    }
    // One byte is kept for the closing zero, so a buffer of size 1 receives just an empty text.
    const size_t limit = static_cast<size_t>(bufferSize) - 1;
    size_t length = 0;
    while (length < text.size()) {
        const size_t next = Utf8SequenceLength(text.substr(length));
        const size_t step = next > 0 ? next : 1;  // a code page 850 byte stands alone
        // Stops before a character that does not fit whole. An "a" and a two-byte character in a
        // buffer of 3 have a limit of 2: after "a" the length would be 3, so only "a" is copied.
        if (length + step > limit) {
            break;
        }
        length += step;
    }
    text.copy(buffer, length);
    // string_view::copy writes no closing zero.
    buffer[length] = '\0';
    return static_cast<LONG>(length);
}

}  // namespace pm
