#include "profiles/ProfileCompare.h"

#include <new>
#include <utility>

#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/prf/ProfileHandle.h"
#include "profiles/NameList.h"
#include "profiles/ProfileTransfer.h"

namespace {

constexpr std::string_view kCompareFailed = "Fehler beim Vergleichen der Ini-Dateien";
constexpr std::string_view kUserProfileReadFailed = "Fehler beim Lesen aus der USER.INI !";
constexpr std::string_view kOpenFailed = "Fehler beim Öffnen der Profildatei !";
constexpr std::string_view kReadFailed = "Fehler beim Lesen aus der Profildatei !";

// Runs `body`; when memory runs out inside, shows `text` and gives false. The box is shown outside
// the handler, which may lack the memory a box needs.
template <typename Body>
bool ReportingOutOfMemory(std::string_view text, Body&& body) {
    bool done = false;
    bool outOfMemory = false;
    try {
        done = std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        ShowProfileMessage(text);
    }
    return done;
}

bool StoreAddedApplications(HAB hab, const std::string& savedPath, HINI changes) {
    // A live profile that cannot be read (its size cannot even be asked, as for a damaged file)
    // fails like one whose list cannot be read.
    const NameList applications = ReadNameList(HINI_USERPROFILE, nullptr);
    if (applications.status != NameListStatus::Read) {
        ShowProfileMessage(kUserProfileReadFailed);
        return false;
    }

    // PrfOpenProfile would create a missing file.
    FILESTATUS3 savedStatus;
    if (DosQueryPathInfo(savedPath, FIL_STANDARD, &savedStatus) != NO_ERROR) {
        ShowProfileMessage(kOpenFailed);
        return false;
    }
    const ProfileHandle saved(hab, savedPath);
    if (saved.get() == 0) {
        ShowProfileMessage(kOpenFailed);
        return false;
    }

    for (const std::string& application : applications.names) {
        const NameList keys = ReadNameList(HINI_USERPROFILE, application.c_str());
        if (keys.status != NameListStatus::Read) {
            ShowProfileMessage(kUserProfileReadFailed);
            return false;
        }
        ULONG savedSize = 0;
        if (!PrfQueryProfileSize(saved.get(), application.c_str(), nullptr, &savedSize)) {
            ShowProfileMessage(kReadFailed);
            return false;
        }
        if (savedSize != 0) {
            continue;  // the application existed at save time
        }
        // A value buffer that cannot be had counts as a failed read.
        const bool copied = ReportingOutOfMemory(kReadFailed, [&] {
            return CopyApplicationValues(HINI_USERPROFILE, changes, application, keys.names,
                                         {kReadFailed, kReadFailed, kReadFailed});
        });
        if (!copied) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CompareUserProfile(HAB hab, const std::string& savedPath) {
    // A failed open is not reported here: the first store into the 0 handle fails and says so.
    ProfileHandle changes(hab, std::string(kProfileChangesFile));
    ReportingOutOfMemory(kCompareFailed,
                         [&] { return StoreAddedApplications(hab, savedPath, changes.get()); });
    return changes.get() != 0 && changes.Close() == TRUE;
}
