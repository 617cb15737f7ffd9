// How the window layer shows bytes. Texts of the program are UTF-8; texts from OS/2 files
// (profiles, CONFIG.SYS, old file names) are code page 850. Every control, title and box decodes
// its bytes through this one function, so both kinds show correctly, also mixed in one text.
#pragma once

#include <string>
#include <string_view>

// Returns `bytes` as UTF-8: each valid UTF-8 sequence is kept, and every byte that does not start
// a valid sequence is read as a code page 850 character.
std::string DisplayText(std::string_view bytes);
