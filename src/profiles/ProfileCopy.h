// The profile-copy worker: rebuilds a live profile, application by application, in a profile file
// of its own through the profile functions. The save starts it when the plain file copy of the
// live profile failed.
#pragma once

#include <string>

#include "platform/pm/Types.h"
#include "platform/prf/Profile.h"

// The worker's parameter record. The save keeps one per live profile for the whole run, so the
// record outlives its worker; the worker only reads it.
struct ProfileCopyJob {
    HWND owner = NULLHANDLE;  // the window that started the save: anchor block, fatal error box
    HINI sourceProfile = HINI_USERPROFILE;  // HINI_USERPROFILE or HINI_SYSTEMPROFILE
    std::string targetPath;                 // program directory + "\OS2SAVE.INI" or "\OS2SSAVE.INI"
};

// Thread procedure (run it on a std::thread): copies every application and every non-empty value
// of the source into the target, which is created when missing; entries already in the target
// stay unless replaced. Each failure shows its box and ends the copy; what was written before it
// stays in the target. Running out of memory ends the program through FatalError.
void CopyProfile(const ProfileCopyJob& job);
