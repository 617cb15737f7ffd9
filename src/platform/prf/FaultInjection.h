// Switches for tests of code that must cope with a profile write failing part-way, such as a copy
// that stops at its third key, or with a profile that another program changes between two calls.
// They affect every profile call of the process.
#pragma once

#include <functional>

// The next `n` PrfWriteProfileData calls (of those with valid arguments) succeed, all later ones
// fail with FALSE and change nothing. -1 turns the switch off again.
void PrfFailWritesAfterForTesting(int n);

// Calls `hook` on the calling thread at the end of every PrfQueryProfileSize, with its application
// and key (null for a name list), so a test can change a profile between a size query and the read
// that follows it. The hook may call the profile functions; an empty function turns it off.
void PrfAfterQuerySizeForTesting(std::function<void(const char* app, const char* key)> hook);
