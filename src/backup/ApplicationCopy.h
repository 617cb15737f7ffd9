// One application of a profile copied whole into another: every key with its value, empty values
// included, so that putting it back gives the application as it was; and two such copies compared.
#pragma once

#include <string>

#include "platform/prf/Profile.h"

// True when the application has at least one key in `profile`.
bool HasApplication(HINI profile, const std::string& application);

// Copies every key of the application from source to target; false at the first key that cannot
// be read or written (what was written before stays).
bool CopyApplication(HINI source, HINI target, const std::string& application);

// True when the application has the same keys with the same values in both profiles.
bool SameApplication(HINI first, HINI second, const std::string& application);
