// The shared in-memory copies of profile files, by host path: one copy per file for the whole
// process, whichever handles or tools use it. A copy is read again whenever the file changed on
// disk, and this process's unwritten edits are replayed on top, so nothing another process wrote
// is lost. Writes replace the whole file atomically under the file's lock. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/prf/HostFile.h"
#include "platform/prf/ProfileContents.h"

namespace prf {

enum class MissingFile {
    Fail,
    Create,  // created empty at the open
    // Created at the next Flush, with the edits made until then, so that a program stopped
    // before it leaves no empty or partial file. The open only checks that the folder takes a
    // new file.
    CreateAtFlush,
};

enum class OpenFailure {
    None,
    Missing,       // no such file (and it was not to be created)
    NotAProfile,   // the file is not in the INI format, or is damaged
    Unreadable,    // a folder, a link, no permission
    CannotCreate,  // a missing file could not be written
};

class SharedProfile {
  public:
    // The copy of the file at this host path: the one already in use, else the file read now. A
    // missing file is created as an empty profile when asked to. Nothing, and the reason in
    // `failure`, when the file cannot be used; the file is then left as it is.
    static std::shared_ptr<SharedProfile> Open(const std::string& hostPath, MissingFile missing,
                                               OpenFailure* failure = nullptr);

    explicit SharedProfile(std::string hostPath) : hostPath_(std::move(hostPath)) {}

    // One of the three query forms of QueryContents, on the file's current content.
    std::optional<Bytes> Query(const char* application, const char* key);

    // The whole current content.
    ProfileContents Contents();

    // Applies an edit in memory; it is written by the next Flush. False when the format cannot
    // hold it.
    bool Edit(const ProfileEdit& edit);

    // Applies an edit and writes the file at once; when that fails the edit is dropped.
    bool EditAndWrite(const ProfileEdit& edit);

    // Writes the file when edits are waiting, or when it is still to be created. False when it
    // cannot be written.
    bool Flush();

  private:
    enum class DiskCheck { Current, Damaged, Unreadable };

    DiskCheck CatchUpLocked();
    bool WriteLocked(const ProfileEdit* extra);

    std::mutex mutex_;
    const std::string hostPath_;
    std::optional<FileIdentity> identity_;  // of the file last read or written; nothing: none
    ProfileContents contents_;              // the file's content with pending_ applied
    std::vector<ProfileEdit> pending_;      // edits not yet written, in order
    bool createAtFlush_ = false;            // opened with CreateAtFlush and not yet written
};

}  // namespace prf
