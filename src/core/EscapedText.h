// Names shown as text (printed by quorin-cli, listed in a warning box): a file name may hold any
// byte but '/' and the zero byte, so a name could forge a line of output ("evil<LF>neu :
// c:\os2\pmshell.exe") or send escape sequences to a terminal. Printed texts show each such byte as
// \xHH (two upper-case hex digits): the control characters 0x00 to 0x1F and 0x7F, and the two bytes
// of a control character 0x80 to 0x9F encoded in UTF-8 (C2 80 to C2 9F). Every other byte is
// printed as it is; the work files keep the raw bytes.
#pragma once

#include <string>
#include <string_view>

std::string EscapeControls(std::string_view text);

// The same for a text of several lines that the program itself broke (a message box): its line
// feeds stay; names inside it should have been escaped whole before they were put in.
std::string EscapeControlsKeepingLineBreaks(std::string_view text);
