// The one resolver from OS/2 paths to host paths. "X:\a\b" is drive-absolute, "\a" is the root of
// the current drive (the drive holding the host's current directory, else the boot drive), and
// anything else is relative to the host's current directory. '\' and '/' both separate. Each
// component is looked up ignoring ASCII case: an exact match wins, else the byte-wise smallest
// name that matches. A component that does not exist keeps the case it was given. ".." never
// climbs above the drive's root (or the current directory for relative paths), and symbolic links
// are never followed, so no resolution leaves the drive's host folder.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/Types.h"

// Resolves `os2Path` to the host path it names. The last component need not exist; a missing
// folder on the way gives ERROR_PATH_NOT_FOUND, an unknown drive letter ERROR_INVALID_DRIVE, a
// component that is a symbolic link on the way ERROR_PATH_NOT_FOUND, a zero byte in the path
// ERROR_INVALID_NAME. "X:a" is taken from the root of X: (there is one current directory per
// process, not one per drive).
APIRET ResolvePath(std::string_view os2Path, std::string& hostPath);

// The other OS/2 paths of the entry that `os2Path` names. Where one drive's host folder lies
// inside another's, an entry below both has a path on each; links are never followed, so no
// other path reaches it. Each path is the drive letter, ':' and the components as the host
// spells them, joined by '\' ("X:" alone when the entry is that drive's root); the drive that
// `os2Path` names is left out. None when the entry does not exist.
std::vector<std::string> OtherDriveSpellings(std::string_view os2Path);

// The drive-absolute path `os2Path` ("X:\a\b") with each component spelled as the host stores it,
// found in one resolution; a last component that does not exist keeps the spelling given.
// ERROR_INVALID_NAME for a path that is not drive-absolute, else the errors of ResolvePath.
APIRET DosQuerySpelledPath(std::string_view os2Path, std::string& spelled);

// DosQueryCurrentDisk: the current drive (1 = A:), the innermost drive whose host folder holds the
// host's current directory, else the boot drive; `logicalMap` gets one bit per drive of the table
// (bit 0 = A:).
APIRET DosQueryCurrentDisk(ULONG* driveNumber, ULONG* logicalMap);

// DosQueryCurrentDir: the host's current directory as a path on drive `driveNumber` (0: the current
// drive), without the drive and without a leading backslash ("" for the drive's root), components
// joined by '\' and spelled as the host stores them. ERROR_PATH_NOT_FOUND when the current
// directory does not lie on that drive, ERROR_INVALID_DRIVE for a drive not in the table.
APIRET DosQueryCurrentDir(ULONG driveNumber, std::string& directory);

// For its lifetime, on the calling thread, a path names a host entry only by the exact spelling
// of each name, as on a case-sensitive file system: a name that is not there as given is new, even
// beside one that differs only in letter case. What puts entries back under the spellings they
// were taken from (a restore, with "A" and "a" both to come back) needs this; everything else
// keeps the OS/2 lookup that ignores case.
class ExactSpelling {
  public:
    ExactSpelling();
    ~ExactSpelling();
    ExactSpelling(const ExactSpelling&) = delete;
    ExactSpelling& operator=(const ExactSpelling&) = delete;

  private:
    bool previous_;
};

// Whether a path could name more than one host entry. Lookups ignore letter case, and a Linux
// folder may hold names that differ only in case ("README", "readme"); a path through such a name
// could mean either, and an operation that must not guess (a delete) asks here first. The folders
// read are remembered for the object's life, so many paths in one folder read it once: use one
// object per run, since it does not notice names added meanwhile.
class CaseVariantCheck {
  public:
    // With `spellingsExact`, the paths asked about come from names recorded with their letter
    // case: one spelled as the host stores each name names that entry alone. Without, such a path
    // may be the lowered form of its twin and is as ambiguous as any other.
    explicit CaseVariantCheck(bool spellingsExact = false) : spellingsExact_(spellingsExact) {}

    // True when the entry, or a folder on its way below the drive's root, shares its folder with
    // another name equal to it ignoring case. False otherwise, also when the path cannot be
    // resolved (the operation itself then reports that).
    bool IsAmbiguous(std::string_view os2Path);

  private:
    bool spellingsExact_;
    // Host folder -> lower-cased name -> how many names of the folder have that form.
    std::unordered_map<std::string, std::unordered_map<std::string, unsigned>> folders_;
};
