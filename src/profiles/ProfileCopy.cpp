/*
 * Copies a live profile into a target file, one application after another. The names come from
 * ReadNameList and the values go through CopyApplicationValues, which shows its own error box; the
 * other failures show theirs here. CopyProfile wraps the run in the handling of exhausted memory.
 */
#include "profiles/ProfileCopy.h"

#include "core/FatalError.h"
#include "platform/pm/Messages.h"
#include "platform/prf/ProfileHandle.h"
#include "profiles/NameList.h"
#include "profiles/ProfileTransfer.h"

namespace {

constexpr std::string_view kCopyFailed = "Fehler beim Kopieren einer Profildatei !";
constexpr std::string_view kReadFromAProfileFailed = "Fehler beim Lesen aus einer Profildatei !";
constexpr std::string_view kReadFromTheProfileFailed = "Fehler beim Lesen aus der Profildatei !";
constexpr std::string_view kWriteFailed = "Fehler beim schreiben in eine Profildatei !";

void CopyApplications(const ProfileCopyJob& job) {
    const HAB hab = WinQueryAnchorBlock(job.owner);

    const NameList applications = ReadNameList(job.sourceProfile, nullptr);
    if (applications.status != NameListStatus::Read) {
        ShowProfileMessage(applications.status == NameListStatus::SizeFailed
                               ? kCopyFailed
                               : kReadFromAProfileFailed);
        return;
    }

    // Opened only after the source's list was read, because opening creates a missing file: a
    // source that cannot be listed leaves no new target behind.
    const ProfileHandle target(hab, job.targetPath);
    if (target.get() == 0) {
        ShowProfileMessage(kReadFromAProfileFailed);
        return;
    }

    const ValueCopyMessages messages{kCopyFailed, kReadFromTheProfileFailed, kWriteFailed};
    for (const std::string& application : applications.names) {
        // An application deleted since the list was taken yields an empty key list with status
        // Read, so it is passed over without ending the copy.
        const NameList keys = ReadNameList(job.sourceProfile, application.c_str());
        if (keys.status != NameListStatus::Read) {
            ShowProfileMessage(kCopyFailed);
            return;
        }
        if (!CopyApplicationValues(job.sourceProfile, target.get(), application, keys.names,
                                   messages)) {
            return;
        }
    }
}

}  // namespace

void CopyProfile(const ProfileCopyJob& job) {
    RunUntilOutOfMemory(job.owner, [&] { CopyApplications(job); });
}
