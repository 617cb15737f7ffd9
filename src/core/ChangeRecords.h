// The records of DIFFDATA.DAT, and the lines of the file-changes list made of them: "neu : "
// (kind 'n'), "geändert : " (kind 'c') or "gelöscht : " (any other kind) followed by the path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ChangeRecord {
    char kind;
    std::string_view path;  // without its closing zero byte
};

struct ChangeRecordList {
    std::vector<ChangeRecord> records;  // views into the data read
    bool complete = false;              // the data ended right after the last record
};

// The records in `data`, in file order, up to the first damaged one: an empty, cut-short or
// absurdly long record, or a path that does not end in its one zero byte. A path holding a zero
// before its end is damage too: cut there it would name a folder above the entry, which a delete
// would then act on.
ChangeRecordList ReadChangeRecords(std::string_view data);

// The line of the file-changes list for one record: its kind's prefix and its path.
std::string ChangeLine(const ChangeRecord& record);
