#include "platform/prf/ProfileStore.h"

#include <map>

#include "platform/dos/detail/Resolve.h"
#include "platform/prf/IniFormat.h"
#include "platform/prf/detail/HostFileCreate.h"
#include "platform/prf/detail/HostFileLock.h"

namespace prf {
namespace {

std::mutex storeMutex;
std::map<std::string, std::weak_ptr<SharedProfile>> copiesByPath;

}  // namespace

std::shared_ptr<SharedProfile> SharedProfile::Open(const std::string& hostPath, MissingFile missing,
                                                   OpenFailure* failure) {
    const auto report = [failure](OpenFailure reason) {
        if (failure != nullptr) {
            *failure = reason;
        }
    };
    const auto fail = [&report](OpenFailure reason) -> std::shared_ptr<SharedProfile> {
        report(reason);
        return nullptr;
    };
    // One spelling per file, so that every handle on it finds the same copy.
    const std::string path = dos::HostNormalPath(hostPath);

    std::shared_ptr<SharedProfile> profile;
    {
        // Only finding the copy holds the store: the checks below may wait for another process's
        // write lock on this file, and opens of other files must not wait with them.
        std::lock_guard storeLock(storeMutex);
        std::erase_if(copiesByPath, [](const auto& entry) { return entry.second.expired(); });
        const auto known = copiesByPath.find(path);
        profile = known != copiesByPath.end() ? known->second.lock() : nullptr;
        if (!profile) {
            profile = std::make_shared<SharedProfile>(path);
            copiesByPath[path] = profile;
        }
    }
    std::lock_guard lock(profile->mutex_);
    switch (profile->CatchUpLocked()) {
        case DiskCheck::Damaged:
            return fail(OpenFailure::NotAProfile);
        case DiskCheck::Unreadable:
            return fail(OpenFailure::Unreadable);
        case DiskCheck::Current:
            break;
    }
    if (!profile->identity_) {
        if (missing == MissingFile::Fail) {
            return fail(OpenFailure::Missing);
        }
        if (missing == MissingFile::CreateAtFlush) {
            if (!FolderTakesNewFile(path)) {
                return fail(OpenFailure::CannotCreate);
            }
            profile->createAtFlush_ = true;
        } else if (!profile->WriteLocked(nullptr)) {
            return fail(OpenFailure::CannotCreate);
        }
    }
    report(OpenFailure::None);
    return profile;
}

std::optional<Bytes> SharedProfile::Query(const char* application, const char* key) {
    std::lock_guard lock(mutex_);
    // A file damaged since it was read is not held against the reader: the last good copy answers.
    CatchUpLocked();
    return QueryContents(contents_, application, key);
}

ProfileContents SharedProfile::Contents() {
    std::lock_guard lock(mutex_);
    CatchUpLocked();
    return contents_;
}

bool SharedProfile::Edit(const ProfileEdit& edit) {
    if (!IsStorable(edit)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    ApplyEdit(contents_, edit);
    pending_.push_back(edit);
    return true;
}

bool SharedProfile::EditAndWrite(const ProfileEdit& edit) {
    if (!IsStorable(edit)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return WriteLocked(&edit);
}

bool SharedProfile::Flush() {
    std::lock_guard lock(mutex_);
    const bool toCreate = createAtFlush_ && !identity_;
    return (pending_.empty() && !toCreate) || WriteLocked(nullptr);
}

SharedProfile::DiskCheck SharedProfile::CatchUpLocked() {
    const FileStat now = StatHostFile(hostPath_);
    if (now.state == FileState::Unreadable) {
        return DiskCheck::Unreadable;
    }
    if (now.state == FileState::Present && identity_ == now.identity) {
        return DiskCheck::Current;
    }
    if (now.state == FileState::Missing && !identity_) {
        return DiskCheck::Current;
    }
    ProfileContents contents;
    std::optional<FileIdentity> identity;
    if (now.state == FileState::Present) {
        const FileRead file = ReadHostFile(hostPath_);
        if (file.state == FileState::Unreadable) {
            return DiskCheck::Unreadable;
        }
        if (file.state == FileState::Present) {
            auto parsed = file.bytes ? ParseIni(*file.bytes) : std::nullopt;
            if (!parsed) {
                return DiskCheck::Damaged;
            }
            contents = std::move(*parsed);
            identity = file.identity;
        }
    }
    for (const ProfileEdit& edit : pending_) {
        ApplyEdit(contents, edit);
    }
    contents_ = std::move(contents);
    identity_ = identity;
    return DiskCheck::Current;
}

// Under the file lock the copy first catches up with what other writers stored, so the file
// written is their content with this process's edits on top. A missing file has no lock: it is
// created only while still missing, and a writer that another one beat to it writes again, on
// top of that file, under its lock.
bool SharedProfile::WriteLocked(const ProfileEdit* extra) {
    for (;;) {
        const HostFileLock fileLock(hostPath_);
        if (fileLock.State() == LockState::Failed || CatchUpLocked() != DiskCheck::Current) {
            return false;
        }
        std::optional<ProfileContents> extended;
        if (extra != nullptr) {
            extended = contents_;
            ApplyEdit(*extended, *extra);
        }
        const auto bytes = SerializeIni(extended ? *extended : contents_);
        if (!bytes) {
            return false;
        }
        std::optional<FileIdentity> identity;
        if (fileLock.Held()) {
            identity = WriteHostFileAtomically(hostPath_, *bytes);
        } else {
            const CreatedFile created = CreateHostFile(hostPath_, *bytes);
            if (created.result == Creation::NameTaken) {
                continue;
            }
            if (created.result == Creation::Created) {
                identity = created.identity;
            }
        }
        if (!identity) {
            return false;
        }
        if (extended) {
            contents_ = std::move(*extended);
        }
        identity_ = identity;
        pending_.clear();
        createAtFlush_ = false;
        return true;
    }
}

}  // namespace prf
