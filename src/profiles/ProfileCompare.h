// The profile comparison: which applications the live user profile has gained since it was
// saved. Each added application is stored with its non-empty values in "DIFF.INI", by its bare
// name in the current directory; the profile changes page shows it and the delete removes them.
#pragma once

#include <string>

#include "platform/dos/Types.h"

// An application counts as added when the saved copy has no key for it. A missing saved copy is
// not created: an empty one would make every application of the user profile added, so it fails
// like any other open. Applications in both are not looked into. Adds to "DIFF.INI" and never
// removes from it. Each failure shows its box and ends the comparison; what was stored before it
// stays. Returns false when "DIFF.INI" could not be written at the end, which shows no box (the
// window keeps the boxes of the comparison; the command line reports it).
bool CompareUserProfile(HAB hab, const std::string& savedPath);
