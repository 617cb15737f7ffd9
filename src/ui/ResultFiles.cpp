/*
 * Turns the result files in the program directory into what the result pages show. A file is read
 * whole into a string and then cut up in memory: the file changes by ReadChangeRecords into
 * records, the CONFIG.SYS changes at their zero bytes into lines. LoadFileChanges takes list lines
 * and counts from the same records, so the two agree. LoadConfigChanges makes its page first;
 * LoadFileChanges relies on a page made earlier, whose list handle it takes from Program().
 */
#include "ui/ResultFiles.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Catalogue.h"
#include "core/ChangeRecords.h"
#include "core/FileMessage.h"
#include "core/NumberText.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

int OpenFileOrReport(std::string_view path, HFILE* file, ULONG* action, ULONG size, ULONG attribute,
                     ULONG openFlag, ULONG openMode) {
    if (DosOpen(path, file, action, size, attribute, openFlag, openMode, nullptr) == NO_ERROR) {
        return 1;
    }
    ShowFileMessage(FileMessageFamily::MainWindow, Program().windows.mainClient, IDS_CANNOT_OPEN,
                    path);
    return 0;
}

namespace {

struct ChangeCounts {
    std::size_t added = 0;
    std::size_t removed = 0;
    std::size_t changed = 0;
};

// Kind 'n' counts as added and 'c' as changed; whatever else stands there counts as removed.
ChangeCounts CountChanges(const std::vector<ChangeRecord>& records) {
    ChangeCounts counts;
    for (const ChangeRecord& record : records) {
        ++(record.kind == 'n'   ? counts.added
           : record.kind == 'c' ? counts.changed
                                : counts.removed);
    }
    return counts;
}

void ShowCounts(const ChangeCounts& counts) {
    WinSetWindowText(Program().windows.fileCounts,
                     ChangeCountsLine(counts.added, counts.removed, counts.changed));
}

// The list handle is used only while the page exists; a page that was not made counts as 0 lines.
LONG ItemCount(const ResultPage& page) {
    return page.exists ? static_cast<LONG>(
                             LONGFROMMR(WinSendMsg(page.list, LM_QUERYITEMCOUNT, nullptr, nullptr)))
                       : 0;
}

}  // namespace

std::string ChangeCountsLine(std::size_t added, std::size_t removed, std::size_t changed) {
    return GroupedNumber(added) + " neu · " + GroupedNumber(removed) + " gelöscht · " +
           GroupedNumber(changed) + " geändert";
}

bool ShowFindResult() {
    const WindowRegistry& windows = Program().windows;
    FileHandle file;
    std::string data;
    // When the file does not open, data stays empty and the counts are taken from no records at
    // all.
    if (file.Open(WorkFilePath(Program().programDirectory, kChangesFileLowerCase),
                  OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                  OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        ReadToEnd(file.get(), data);
    }
    const ChangeCounts counts = CountChanges(ReadChangeRecords(data).records);
    ShowCounts(counts);
    // Changes in CONFIG.SYS and applications are counted as lines already in their lists, so those
    // must be filled before this call. No file record but 2 lines in the CONFIG.SYS list still
    // gives true.
    return counts.added + counts.removed + counts.changed != 0 ||
           ItemCount(windows.configPage) != 0 || ItemCount(windows.profilePage) != 0;
}

void LoadFileChanges() {
    const std::string path = WorkFilePath(Program().programDirectory, kChangesFileLowerCase);
    HFILE handle = 0;
    ULONG action = 0;
    // FAIL_IF_NEW makes a missing file an error to report instead of creating an empty one.
    if (!OpenFileOrReport(path, &handle, &action, 0, FILE_NORMAL,
                          OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                          OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return;
    }
    const FileHandle file(handle);
    std::string data;
    ReadToEnd(file.get(), data);  // after a read error, what was read before it
    const HWND list = Program().windows.filePage.list;
    const std::vector<ChangeRecord> records = ReadChangeRecords(data).records;
    // The lines go behind those already in the list: loading twice without emptying it shows the
    // entries twice.
    for (const ChangeRecord& record : records) {
        AppendChangeLine(list, ChangeLine(record));
    }
    ShowCounts(CountChanges(records));
}

void LoadConfigChanges() {
    EnsureConfigPage();
    const std::string path = WorkFilePath(Program().programDirectory, kConfigChangesFile);
    FileHandle file;
    if (!file.Open(path, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                   OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return;
    }
    std::string data;
    ReadToEnd(file.get(), data);  // after a read error, what was read before it
    file.Close();
    const HWND list = Program().windows.configPage.list;
    std::string_view rest = data;
    while (!rest.empty()) {
        // For the bytes A 0 0 B, the first round appends "A" and drops two bytes, the second finds
        // an empty line and drops one, and the third finds no zero, so "B" is taken to the end and
        // the loop stops.
        const std::size_t end = rest.find('\0');
        const std::string line(rest.substr(0, end));
        if (!line.empty()) {
            AppendListLine(list, line.c_str());
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}
