// The drive table a user makes by hand (quorin-cli init --map, the page "Laufwerke"): one drive
// given as a letter and a host folder, checked against the host before it is kept, and a table
// whose folders must not lie inside one another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Machine.h"

// One drive "X=FOLDER[,FILESYSTEM]" (also "X:=..."). FOLDER is an absolute host folder that
// exists; FILESYSTEM is HPFS, FAT, CDFS or LAN (a network drive), in any letter case; without it
// the host's file system of FOLDER decides (HostFileSystemDrive). On a fault returns nothing and
// says why in `error`.
std::optional<DriveMapping> ParseDriveMap(std::string_view text, std::string* error = nullptr);

// The drive `letter` on host folder `folder` (checked as ParseDriveMap checks it), its file
// system taken from the host: FAT for vfat, msdos and exfat, CDFS for iso9660 and udf, LAN (a
// network drive) for nfs, cifs, smb and sshfs, HPFS for every other.
std::optional<DriveMapping> HostFileSystemDrive(char letter, const std::string& folder,
                                                std::string* error = nullptr);

// The first drive whose folder is another's or lies inside it, and that other drive (indexes into
// `drives`): the walk would see the same entry under both. Nothing when the folders lie apart.
struct NestedDrives {
    std::size_t inner = 0;
    std::size_t outer = 0;
};
std::optional<NestedDrives> NestedDriveFolders(const std::vector<DriveMapping>& drives);

// False, saying which two, when the folders of two drives are nested (NestedDriveFolders).
bool DriveFoldersApart(const std::vector<DriveMapping>& drives, std::string* error = nullptr);
