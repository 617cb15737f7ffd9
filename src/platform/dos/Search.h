// Directory search of the emulated Control Program. A pattern is a folder and a last component
// with the wildcards '*' and '?' (matched ignoring ASCII case; a trailing ".*" also matches a name
// without an extension, so "*.*" finds everything, as on OS/2). The find-attribute mask admits
// ordinary files always; FILE_HIDDEN, FILE_SYSTEM and FILE_DIRECTORY admit entries carrying those
// attributes too; the MUST_HAVE_* bits restrict to entries carrying them; FILE_READONLY and
// FILE_ARCHIVED restrict nothing. Entries come in the host's directory order, "." and ".." first
// in every folder but a drive's root (as OS/2 lists them) when directories are admitted.
// Symbolic links are reported as ordinary files and never followed. A host name holding a backslash
// is never found: no OS/2 path can name it.
// The folder is read once when the search starts, and only folders are examined further: a
// plain file's read-only bit is not reported by a search (DosQueryPathInfo tells it), nor is any
// size. A last component without wildcards names one entry, looked up as DosOpen or DosDelete
// would find it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/Types.h"

using HDIR = ULONG;

// HDIR_SYSTEM is the predefined search handle (one per thread here); HDIR_CREATE asks for a new
// one.
constexpr HDIR HDIR_SYSTEM = 1;
constexpr HDIR HDIR_CREATE = 0xFFFFFFFF;

struct FILEFINDBUF3 {
    ULONG cbFile = 0;     // always 0: use DosQueryPathInfo for a file's size
    ULONG attrFile = 0;   // FILE_* attributes
    std::string achName;  // the entry's name as the host stores it
};

// DosFindFirst: starts a search and returns up to `count` entries into `buffer`, which holds room
// for that many (1 is what callers use); `count` is set to the number returned.
// ERROR_NO_MORE_FILES when nothing matches, ERROR_PATH_NOT_FOUND when the folder does not exist,
// ERROR_ACCESS_DENIED when it may not be read, ERROR_FILENAME_EXCED_RANGE when its path is too long
// for the host, ERROR_READ_FAULT when reading it fails.
APIRET DosFindFirst(std::string_view pattern, HDIR* handle, ULONG attributeMask,
                    FILEFINDBUF3* buffer, ULONG* count, ULONG infoLevel);
APIRET DosFindNext(HDIR handle, FILEFINDBUF3* buffer, ULONG* count);

// The one entry that `path` names, with '*' and '?' taken as the plain bytes they may be in a
// host name, never as wildcards: what DosFindFirst reports for a name without wildcards, under
// the same mask. No search stays open. ERROR_NO_MORE_FILES when there is no such entry or the
// mask does not admit it.
APIRET DosFindEntry(std::string_view path, ULONG attributeMask, FILEFINDBUF3* found);
APIRET DosFindClose(HDIR handle);

// Receives the entries of a folder listing, one call per entry. The name is valid only during
// the call.
class FolderEntrySink {
  public:
    virtual void Add(std::string_view name, ULONG attributes) = 0;

  protected:
    ~FolderEntrySink() = default;
};

// A whole folder in one call, for walkers that read every folder of a drive: every entry of
// `folder` that `attributeMask` admits, in the host's directory order, without "." and "..",
// with the attributes a search reports. Each name goes to the sink straight from the host's
// directory block. An error when the folder cannot be listed, as DosFindFirst gives it (after a
// read fault the sink may have received some entries).
APIRET ListFolder(std::string_view folder, ULONG attributeMask, FolderEntrySink& sink);

// An entry's size and last write, for walkers that record them. The time counts nanoseconds
// since 1970 (UTC): OS/2's two-second FDATE/FTIME cannot tell two writes in a row apart. A
// folder's size is 0, as OS/2 reports it; a link's are those of the link itself.
struct EntryStamp {
    std::uint64_t size = 0;
    std::int64_t lastWrite = 0;   // nanoseconds since 1970
    std::int64_t lastChange = 0;  // of content or status (the host's ctime), nanoseconds
    bool operator==(const EntryStamp&) const = default;
};

class StampedEntrySink {
  public:
    virtual void Add(std::string_view name, ULONG attributes, const EntryStamp& stamp) = 0;

  protected:
    ~StampedEntrySink() = default;
};

// ListFolder with each entry's stamp. It costs one stat per entry, where ListFolder examines
// only folders.
APIRET ListFolderStamped(std::string_view folder, ULONG attributeMask, StampedEntrySink& sink);
