// A switch for tests of code that must cope with a profile write failing part-way, such as a copy
// that stops at its third key. It affects every PrfWriteProfileData of the process.
#pragma once

// The next `n` PrfWriteProfileData calls (of those with valid arguments) succeed, all later ones
// fail with FALSE and change nothing. -1 turns the switch off again.
void PrfFailWritesAfterForTesting(int n);
