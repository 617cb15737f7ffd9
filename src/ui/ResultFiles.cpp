#include "ui/ResultFiles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/dos/ClosingFile.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

namespace {

// A path longer than this cannot come from a walk; its length field is taken as damage rather
// than memory to allocate.
constexpr std::uint32_t kLongestRecordPath = 65536;

struct ChangeRecord {
    char kind;
    std::string_view path;
};

// Reads the record at `position` and moves past it; nothing when the data ends inside it or its
// length is 0 or absurd. The path ends at its first zero byte.
std::optional<ChangeRecord> NextRecord(std::string_view data, std::size_t& position) {
    constexpr std::size_t kHeaderSize = 1 + 4;
    if (data.size() - position < kHeaderSize) {
        return std::nullopt;
    }
    const char kind = data[position];
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(data[position + 1 + i]);
    }
    if (length == 0 || length > kLongestRecordPath ||
        data.size() - position - kHeaderSize < length) {
        return std::nullopt;
    }
    std::string_view path = data.substr(position + kHeaderSize, length);
    path = path.substr(0, path.find('\0'));
    position += kHeaderSize + length;
    return ChangeRecord{kind, path};
}

}  // namespace

int OpenFileOrReport(std::string_view path, HFILE* file, ULONG* action, ULONG size, ULONG attribute,
                     ULONG openFlag, ULONG openMode) {
    if (DosOpen(path, file, action, size, attribute, openFlag, openMode, nullptr) == NO_ERROR) {
        return 1;
    }
    ShowFileMessage(FileMessageFamily::MainWindow, Program().windows.mainClient, IDS_CANNOT_OPEN,
                    path);
    return 0;
}

void LoadFileChanges() {
    const std::string path = WorkFilePath(Program().programDirectory, "diffdata.dat");
    HFILE handle = 0;
    ULONG action = 0;
    if (!OpenFileOrReport(path, &handle, &action, 0, FILE_NORMAL,
                          OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                          OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return;
    }
    const ClosingFile file(handle);
    const std::string data = ReadToEnd(file.get());
    const HWND list = Program().windows.filePage.list;
    std::size_t position = 0;
    while (const std::optional<ChangeRecord> record = NextRecord(data, position)) {
        std::string line(record->kind == 'n' ? kNewEntryPrefix : kRemovedEntryPrefix);
        line += record->path;
        AppendListLine(list, line.c_str());
    }
}

void LoadConfigChanges() {
    EnsureConfigPage();
    const std::string path = WorkFilePath(Program().programDirectory, kConfigChangesFile);
    HFILE handle = 0;
    ULONG action = 0;
    if (DosOpen(path, &handle, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY) != NO_ERROR) {
        return;
    }
    std::string data;
    {
        const ClosingFile file(handle);
        data = ReadToEnd(file.get());
    }
    const HWND list = Program().windows.configPage.list;
    std::string_view rest = data;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string line(rest.substr(0, end));
        if (!line.empty()) {
            AppendListLine(list, line.c_str());
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}
