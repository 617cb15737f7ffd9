// Names shown as text (printed by quorin-cli, listed in a warning box): a file name may hold any
// byte but '/' and the zero byte, so a name could forge a line of output ("evil<LF>neu :
// c:\os2\pmshell.exe") or send escape sequences to a terminal. Printed texts show each such byte as
// \xHH (two upper-case hex digits): the control characters 0x00 to 0x1F and 0x7F, and the two bytes
// of a control character 0x80 to 0x9F encoded in UTF-8 (C2 80 to C2 9F). Every other byte is
// printed as it is; the work files keep the raw bytes.
//
// Host names inside OS/2 paths: a Linux name may hold '\', which a path would take for a
// separator ("a\b" would be b in the folder a). Inside a path such a backslash is written as the
// byte 0x10 followed by "5C", its hex digits (read back in either case, since paths may be
// recorded in lower case); the byte 0x10 of a name is written as 0x10 "10" where "5C", "5c" or
// "10" follows it in the name, and as itself everywhere else. A path component is read back by the
// reverse, so every host name has one spelling and no other name has it, and a name holding
// neither '\' nor 0x10 keeps its bytes. Printed, the escape 0x10 HH shows as \xHH like any other
// escaped byte: "SUB\FILE.TXT" is listed as "SUB\x5CFILE.TXT".
#pragma once

#include <string>
#include <string_view>

std::string EscapeControls(std::string_view text);

// The same for a text of several lines that the program itself broke (a message box): its line
// feeds stay; names inside it should have been escaped whole before they were put in.
std::string EscapeControlsKeepingLineBreaks(std::string_view text);

// The spelling of the host name `hostName` inside a path: `hostName` itself, or `spelling` filled
// with it escaped.
std::string_view PathSpelling(std::string_view hostName, std::string& spelling);

// The host name that the path component `component` spells: `component` itself, or `hostName`
// filled with it unescaped.
std::string_view HostSpelling(std::string_view component, std::string& hostName);
