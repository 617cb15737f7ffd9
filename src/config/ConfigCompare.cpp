#include "config/ConfigCompare.h"

#include <optional>
#include <string>
#include <vector>

#include "config/ConfigLines.h"
#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/dos/Files.h"

namespace {

// A file of the emulated Control Program, closed when it goes out of scope.
class DosFile {
  public:
    DosFile(std::string_view path, ULONG openFlag, ULONG openMode) {
        ULONG action = 0;
        open_ = DosOpen(path, &handle_, &action, 0, FILE_NORMAL, openFlag, openMode) == NO_ERROR;
    }
    ~DosFile() {
        if (open_) {
            DosClose(handle_);
        }
    }
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    bool IsOpen() const { return open_; }
    HFILE Handle() const { return handle_; }

  private:
    HFILE handle_ = 0;
    bool open_ = false;
};

constexpr ULONG kOpenExisting = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kReadExclusive = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;

// The whole file in one buffer of its size; nothing when it cannot be read.
std::optional<std::vector<char>> ReadWholeFile(const DosFile& file) {
    ULONG size = 0;
    ULONG start = 0;
    if (DosSetFilePtr(file.Handle(), 0, FILE_END, &size) != NO_ERROR ||
        DosSetFilePtr(file.Handle(), 0, FILE_BEGIN, &start) != NO_ERROR) {
        return std::nullopt;
    }
    std::vector<char> bytes(size);
    ULONG total = 0;
    while (total < size) {
        ULONG actual = 0;
        if (DosRead(file.Handle(), bytes.data() + total, size - total, &actual) != NO_ERROR) {
            return std::nullopt;
        }
        if (actual == 0) {
            break;  // the file shrank since its size was taken
        }
        total += actual;
    }
    bytes.resize(total);
    return bytes;
}

// Opens and reads one source file; shows the file message naming it when that fails.
std::optional<std::vector<char>> ReadSource(std::string_view path, HWND notifyWindow) {
    const DosFile file(path, kOpenExisting, kReadExclusive);
    std::optional<std::vector<char>> bytes;
    if (file.IsOpen()) {
        bytes = ReadWholeFile(file);
    }
    if (!bytes) {
        ShowFileMessage(FileMessageFamily::Worker, notifyWindow, IDS_CANNOT_OPEN, path);
    }
    return bytes;
}

std::string_view View(const std::vector<char>& bytes) {
    return {bytes.data(), bytes.size()};
}

// The multiset difference current - saved of two sorted lists, in order. Each line is sent to
// the list before it is stored.
std::string ReportAddedLines(const LineList& current, const LineList& saved, HWND notifyWindow) {
    std::string stored;
    auto b = saved.begin();
    for (const std::string_view line : current) {
        while (b != saved.end() && *b < line) {
            ++b;  // a saved line without a partner
        }
        if (b != saved.end() && *b == line) {
            ++b;  // the line is in both files
            continue;
        }
        SendAddLine(notifyWindow, ID_CONFIG_LIST, line);
        stored += line;
        stored += '\0';
    }
    return stored;
}

int Compare(std::string_view currentPath, std::string_view savedPath,
            std::string_view programDirectory, HWND notifyWindow) {
    // Created empty before anything is read, so a failed comparison leaves an empty result. When
    // it cannot be created the lines are still shown.
    const DosFile result(WorkFilePath(programDirectory, kConfigChangesFile),
                         OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                         OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE);

    const std::optional<std::vector<char>> currentBytes = ReadSource(currentPath, notifyWindow);
    if (!currentBytes) {
        return 0;
    }
    const std::optional<std::vector<char>> savedBytes = ReadSource(savedPath, notifyWindow);
    if (!savedBytes) {
        return 0;
    }
    // Only byte-identical files are certain to have no added line; an equal size is not enough.
    if (*currentBytes == *savedBytes) {
        return 1;
    }

    LineList current = SplitLines(View(*currentBytes));
    LineList saved = SplitLines(View(*savedBytes));
    SortLines(current);
    SortLines(saved);
    const std::string stored = ReportAddedLines(current, saved, notifyWindow);

    if (result.IsOpen() && !stored.empty()) {
        ULONG written = 0;
        DosWrite(result.Handle(), stored.data(), static_cast<ULONG>(stored.size()), &written);
    }
    return 1;
}

}  // namespace

int CompareConfigSys(std::string_view currentPath, std::string_view savedPath,
                     std::string_view programDirectory, HWND notifyWindow) {
    int comparisonResult = 0;
    RunUntilOutOfMemory(notifyWindow, [&] {
        comparisonResult = Compare(currentPath, savedPath, programDirectory, notifyWindow);
    });
    return comparisonResult;
}
