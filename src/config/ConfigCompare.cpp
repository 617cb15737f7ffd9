#include "config/ConfigCompare.h"

#include <optional>
#include <string>

#include "config/ConfigLines.h"
#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileHandle.h"

namespace {

constexpr ULONG kOpenExisting = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kReadExclusive = OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE;

// Opens and reads one source file; shows the file message naming it when that fails.
std::optional<std::string> ReadSource(std::string_view path, HWND notifyWindow) {
    FileHandle file;
    std::string bytes;
    if (!file.Open(path, kOpenExisting, kReadExclusive) ||
        ReadToEnd(file.get(), bytes) != NO_ERROR) {
        ShowFileMessage(FileMessageFamily::Worker, notifyWindow, IDS_CANNOT_OPEN, path);
        return std::nullopt;
    }
    return bytes;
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

// The comparison proper; `stored` collects the lines for CONFIG.DIF.
int Compare(std::string_view currentPath, std::string_view savedPath, HWND notifyWindow,
            std::string& stored) {
    const std::optional<std::string> currentBytes = ReadSource(currentPath, notifyWindow);
    if (!currentBytes) {
        return 0;
    }
    const std::optional<std::string> savedBytes = ReadSource(savedPath, notifyWindow);
    if (!savedBytes) {
        return 0;
    }
    // Only byte-identical files are certain to have no added line; an equal size is not enough.
    if (*currentBytes == *savedBytes) {
        return 1;
    }

    LineList current = SplitLines(*currentBytes);
    LineList saved = SplitLines(*savedBytes);
    SortLines(current);
    SortLines(saved);
    stored = ReportAddedLines(current, saved, notifyWindow);
    return 1;
}

// Writes the new CONFIG.DIF whole: it replaces the old one only when complete.
bool Store(FileHandle& result, const std::string& stored) {
    ULONG written = 0;
    return result.get() != 0 &&
           (stored.empty() || (DosWrite(result.get(), stored.data(),
                                        static_cast<ULONG>(stored.size()), &written) == NO_ERROR &&
                               written == stored.size())) &&
           result.Commit();
}

}  // namespace

ConfigComparison CompareConfigSysStoring(std::string_view currentPath, std::string_view savedPath,
                                         std::string_view programDirectory, HWND notifyWindow) {
    // Made before anything is read, so a failed comparison leaves an empty result. When it
    // cannot be made the lines are still shown.
    FileHandle result;
    result.OpenReplacement(WorkFilePath(programDirectory, kConfigChangesFile));
    ConfigComparison comparison;
    RunUntilOutOfMemory(notifyWindow, [&] {
        std::string stored;
        comparison.result = Compare(currentPath, savedPath, notifyWindow, stored);
        comparison.stored = Store(result, stored);
    });
    return comparison;
}

int CompareConfigSys(std::string_view currentPath, std::string_view savedPath,
                     std::string_view programDirectory, HWND notifyWindow) {
    return CompareConfigSysStoring(currentPath, savedPath, programDirectory, notifyWindow).result;
}
