// The journal of a watched session: each entry event the recorder saw on the watched drives, in
// the order it read them, with the process that caused it.
#pragma once

#include <cstdint>
#include <string>

// What happened to a name. Events for one name that were not read yet arrive merged, so one event
// may carry several bits and says nothing of their order: CREATE|DELETE is an entry created and
// removed, or removed and created again.
enum EntryChange : std::uint32_t {
    kEntryCreated = 0x01,
    kEntryDeleted = 0x02,
    kEntryMovedFrom = 0x04,
    kEntryMovedTo = 0x08,
    kEntryModified = 0x10,
    kEntryClosedWritten = 0x20,
    kEntryAttributes = 0x40,
};

struct JournalEvent {
    std::string path;        // "X:\a\b", each name spelled as a path spells the host's name
    std::uint32_t mask = 0;  // EntryChange bits
    bool folder = false;
    int pid = 0;  // the process (thread group) that caused it
};
