/*
 * Turns backup entries into manifest text and back, and keeps the manifest file in step with them.
 * EntryLine and ParseLine mirror each other field by field, so a change to one needs the same
 * change in the other. ManifestAppender grows the file line by line during a delete and tracks its
 * good length in size_, to which it cuts back after a failed write or a dropped line.
 * WriteManifest and ReadManifest handle the file as a whole.
 */
#include "backup/Manifest.h"

#include <charconv>

#include "core/WorkFiles.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/FileOps.h"

namespace {

constexpr std::string_view kFirstLine = "Quorin-Backup 1";
constexpr char kHexDigits[] = "0123456789ABCDEF";

struct KindName {
    BackupKind kind;
    std::string_view word;
};
// Read in both directions: EntryLine takes the word for a kind, ParseLine the kind for a word. A
// kind without a row here would be written with no word, and its line could not be read back.
constexpr KindName kKindNames[] = {
    {BackupKind::File, "file"},        {BackupKind::Folder, "folder"},
    {BackupKind::Tree, "tree"},        {BackupKind::Times, "times"},
    {BackupKind::ConfigSys, "config"}, {BackupKind::Application, "application"},
};

// Escaping LF keeps an entry on one line, and escaping '%' lets Unescape take each '%' as the
// start of an escape. Bytes from 0x80 up pass unchanged.
bool NeedsEscape(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == '%';
}

// A name "50%" followed by LF becomes "50%25%0A": '%' is 0x25, high digit first.
std::string Escape(std::string_view name) {
    std::string text;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            text += '%';
            text += kHexDigits[byte >> 4];
            text += kHexDigits[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::optional<unsigned> HexValue(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character that is no hex digit without reporting an error, so
    // the end is compared too: "1G" is refused rather than read as 1. A value too large for
    // unsigned is refused by the error code.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            // Escape never leaves such a byte bare, so the text did not come from it.
            if (NeedsEscape(byte)) {
                return std::nullopt;
            }
            name += text[i];
            continue;
        }
        // At the end of the text substr gives fewer than two characters, which the size check
        // below refuses, as in "abc%4".
        const std::string_view digits = text.substr(i + 1, 2);
        const auto value = digits.size() == 2 ? HexValue(digits) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        name += static_cast<char>(*value);
        i += 2;
    }
    return name;
}

// Splits off the field before the next blank.
std::optional<std::string_view> NextField(std::string_view& rest) {
    // A blank in first place means an empty field, so two blanks in a row are refused. The name is
    // never split off here, because no blank has to follow it.
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos || blank == 0) {
        return std::nullopt;
    }
    const std::string_view field = rest.substr(0, blank);
    rest.remove_prefix(blank + 1);
    return field;
}

bool IsStoreName(std::string_view store) {
    if (store.size() > 2 && store[1] == ':' && store[0] >= 'A' && store[0] <= 'Z') {
        store.remove_prefix(2);  // stored in the run folder at the top of that drive
    }
    return !store.empty() && store.size() <= 16 &&
           store.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<BackupEntry> ParseLine(std::string_view line) {
    BackupEntry entry;
    const auto word = NextField(line);
    if (!word) {
        return std::nullopt;
    }
    const KindName* kind = nullptr;
    for (const KindName& candidate : kKindNames) {
        if (candidate.word == *word) {
            kind = &candidate;
        }
    }
    if (kind == nullptr) {
        return std::nullopt;
    }
    entry.kind = kind->kind;
    if (IsEntryKind(entry.kind)) {
        // A folder's store is optional: two hex digits are its attributes, a store is longer.
        const std::string_view rest = line;
        const auto store = NextField(line);
        if (entry.kind == BackupKind::Folder && store && store->size() == 2) {
            // Goes back to before the field, so that it is read again as the attributes: in
            // "folder 10 c:\newapp" the "10" is no store, and the entry's store stays empty.
            line = rest;
        } else if (!store || !IsStoreName(*store)) {
            return std::nullopt;
        } else {
            entry.store = std::string(*store);
        }
        const auto attributes = NextField(line);
        const auto value = attributes ? HexValue(*attributes) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        entry.attributes = *value;
    }
    // All that is left is the name, blanks included.
    auto name = Unescape(line);
    if (!name || name->empty()) {
        return std::nullopt;
    }
    entry.name = std::move(*name);
    return entry;
}

// Only the low eight bits are written, so 0x21 gives "21" and higher bits do not survive a round
// trip.
std::string AttributeField(ULONG attributes) {
    std::string field;
    field += kHexDigits[(attributes >> 4) & 0xF];
    field += kHexDigits[attributes & 0xF];
    return field;
}

std::string EntryLine(const BackupEntry& entry) {
    std::string line;
    for (const KindName& kind : kKindNames) {
        if (kind.kind == entry.kind) {
            line += kind.word;
        }
    }
    line += ' ';
    // A config or application entry comes with an empty store and no attributes, so its line is
    // just the word and the name.
    if (!entry.store.empty()) {
        line += entry.store + ' ';
    }
    if (IsEntryKind(entry.kind)) {
        line += AttributeField(entry.attributes) + ' ';
    }
    line += Escape(entry.name);
    line += '\n';
    return line;
}

}  // namespace

std::string FormatManifest(const std::vector<BackupEntry>& entries) {
    std::string text(kFirstLine);
    text += '\n';
    for (const BackupEntry& entry : entries) {
        text += EntryLine(entry);
    }
    return text;
}

// One complete line that does not parse rejects the whole manifest, so a caller never gets a
// partial list. Empty text is rejected as well; ReadManifest deals with an empty file before it
// gets here.
std::optional<std::vector<BackupEntry>> ParseManifest(std::string_view text) {
    std::vector<BackupEntry> entries;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos && !first) {
            break;  // appended when the run was killed: its piece was not touched
        }
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kFirstLine) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        auto entry = ParseLine(line);
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(std::move(*entry));
    }
    if (first) {
        return std::nullopt;
    }
    return entries;
}

bool WriteManifest(std::string_view runFolder, const std::vector<BackupEntry>& entries) {
    const std::string text = FormatManifest(entries);
    FileHandle file;
    if (!file.OpenReplacement(WorkFilePath(runFolder, kManifestFile))) {
        return false;
    }
    ULONG written = 0;
    // Commit is reached only when every byte was taken; a short write counts as a failure.
    return DosWrite(file.get(), text.data(), static_cast<ULONG>(text.size()), &written) ==
               NO_ERROR &&
           written == text.size() && file.Commit();
}

std::optional<std::vector<BackupEntry>> ReadManifest(std::string_view runFolder) {
    const std::string path = WorkFilePath(runFolder, kManifestFile);
    const auto text = ReadWholeFile(path);
    if (!text) {
        FILESTATUS3 status;
        // Only a file that is not there counts as an empty list, made by std::in_place. Any other
        // failure to read gives nullopt, so that an unreadable manifest is not mistaken for a run
        // that holds nothing.
        return DosQueryPathInfo(path, FIL_STANDARD, &status) == ERROR_FILE_NOT_FOUND
                   ? std::optional<std::vector<BackupEntry>>(std::in_place)
                   : std::nullopt;
    }
    return text->empty() ? std::vector<BackupEntry>{} : ParseManifest(*text);
}

bool ManifestAppender::Create(std::string_view runFolder) {
    // An existing manifest makes this fail instead of being written over. The offsets in size_
    // count from the start of the new file.
    return file_.Open(WorkFilePath(runFolder, kManifestFile),
                      OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                      OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYWRITE) &&
           Write(std::string(kFirstLine) + '\n');
}

bool ManifestAppender::Append(const BackupEntry& entry) {
    const LONGLONG before = size_;
    if (!Write(EntryLine(entry))) {
        return false;
    }
    // Set only after success, so a failed Append leaves the earlier mark. After the first line
    // size_ is 16; appending "file 00001 01 c:\a" with its LF makes it 35 and beforeLast_ 16, and
    // DropLast cuts back to 16.
    beforeLast_ = before;
    return true;
}

// Goes back one line only, and needs a successful Append before it: until then beforeLast_ is 0,
// and the cut would take the first line too.
void ManifestAppender::DropLast() {
    size_ = beforeLast_;
    CutBack();
}

bool ManifestAppender::Write(std::string_view text) {
    ULONG written = 0;
    if (DosWrite(file_.get(), text.data(), static_cast<ULONG>(text.size()), &written) == NO_ERROR &&
        written == text.size()) {
        // Counts whole writes only, so size_ is always the end of the last complete line.
        size_ += static_cast<LONGLONG>(text.size());
        return true;
    }
    // A part of the line may be stored: cut it off, so the next line starts where it belongs.
    CutBack();
    return false;
}

void ManifestAppender::CutBack() {
    DosSetFileSizeL(file_.get(), size_);
    ULONG position = 0;
    // Cutting the file does not move the write position. Left beyond the new end, it would put the
    // next line after a gap.
    DosSetFilePtr(file_.get(), static_cast<LONG>(size_), FILE_BEGIN, &position);
}
