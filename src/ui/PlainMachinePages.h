// The result pages of a find on a plain machine (no CONFIG.SYS): the CONFIG.SYS page and the
// profile page say that there is nothing to compare instead of staying empty.
#pragma once

// Makes the profile page when it is missing, empties its lists, and puts the words into the
// CONFIG.SYS page's list and the profile page's value list (never into the application list,
// which the delete acts on).
void ShowPlainMachinePages();
