// A plain machine: its boot drive holds no CONFIG.SYS, as on an ordinary Linux system whose
// folders are the drives. It has no OS/2 environment, so no profiles (USER_INI, SYSTEM_INI) and
// no configuration to save, compare or put back; save, find and delete do their file-system work
// alone there and say so once, instead of reporting each missing OS/2 file as an error. A machine
// with a CONFIG.SYS is never plain: there a missing profile is a real fault.
#pragma once

#include <string>

// True when the boot drive has no CONFIG.SYS (nothing of that name; an unreadable one counts as
// there).
bool IsPlainMachine();

// What each workflow says once on a plain machine, and what the CONFIG.SYS and USER.INI pages
// show there instead of staying empty.
std::string PlainSaveText();
std::string PlainFindText();
std::string PlainDeleteText();
std::string PlainConfigPageLine();
std::string PlainProfilePageLine();
